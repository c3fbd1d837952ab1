/*
 * Keeps the locks of the dress-up items as integers in the key-value store, one key per category
 * and item, where 1 means open. A category opens as a whole, at once or through a reward:
 * awaitReward() notes it and registers this object with the host, and onUserEarnedReward() later
 * unlocks it unless rewardClaimed() has ended the wait.
 */
#include "scenes/activities/DressUpUnlocks.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "host/ZentrovaCallbacks.h"

namespace {

bool inRange(int category, int item) {
    return category >= 1 && category <= DressUpUnlocks::kCategories && item >= 1 && item <= DressUpUnlocks::kItems;
}

}  // namespace

DressUpUnlocks& DressUpUnlocks::keeper() {
    static DressUpUnlocks instance;
    return instance;
}

std::string DressUpUnlocks::key(int category, int item) {
    char text[40];
    // Category 2, item 5 gives "dressupview_2_5"; saved unlocks are found by this text, so another
    // format would lose them.
    std::snprintf(text, sizeof text, "dressupview_%d_%d", category, item);
    return text;
}

void DressUpUnlocks::storeDefaults() {
    pd::KeyValueStore& store = pd::KeyValueStore::instance();
    // One write for all 48 keys: 48 atomic writes, each with its syncs, cost tens of
    // milliseconds on a desktop disk and far more on a phone's flash.
    pd::KeyValueStore::Batch batch(store);
    for (int category = 1; category <= kCategories; ++category) {
        for (int item = 1; item <= kItems; ++item) {
            const std::string name = key(category, item);
            if (item <= kFreeItems) {
                store.setIntegerForKey(name, 1);
            } else if (store.getIntegerForKey(name, 0) == 0) {
                // Reached for an absent key or a stored 0, so an item already unlocked keeps its
                // 1.
                store.setIntegerForKey(name, 0);
            }
        }
    }
}

bool DressUpUnlocks::isUnlocked(int category, int item) {
    return inRange(category, item) && pd::KeyValueStore::instance().getIntegerForKey(key(category, item), 0) == 1;
}

void DressUpUnlocks::unlockCategory(int category) {
    // Item 1 is in range, so this tests the category alone.
    if (!inRange(category, 1)) return;
    pd::KeyValueStore& store = pd::KeyValueStore::instance();
    pd::KeyValueStore::Batch batch(store);
    for (int item = 1; item <= kItems; ++item) store.setIntegerForKey(key(category, item), 1);
}

void DressUpUnlocks::awaitReward(int category) {
    if (!inRange(category, 1)) return;
    awaited_ = category;
    ZentrovaSetUnclaimedRewardKeeper(this);
}

void DressUpUnlocks::rewardClaimed() {
    awaited_ = 0;
    ZentrovaSetUnclaimedRewardKeeper(nullptr);
}

void DressUpUnlocks::onUserEarnedReward() {
    if (awaited_ == 0) return;
    pd::log(pd::LogLevel::Info, "dress-up", "a reward arrived after the dress-up scene: category %d unlocked",
            awaited_);
    // Unlock first: rewardClaimed() zeroes awaited_, and category 0 would fail the range check and
    // write nothing.
    unlockCategory(awaited_);
    rewardClaimed();
}
