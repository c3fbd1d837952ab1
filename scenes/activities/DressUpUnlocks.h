// DressUpUnlocks: the dress-up wardrobe's lock state as the settings store keeps it (one key
// "dressupview_<category>_<item>" per item: 1 unlocked, 0 locked), and the keeper of the unlock
// a rewarded video was asked for. The keeper is one object for the whole run (keeper()): it
// remembers the category the player asked a video for, so a reward that arrives after the
// dress-up scene has gone, or while a later screen covers it, still unlocks that category.
// Game thread only.
#pragma once

#include <string>

#include "host/ZentrovaRewardListener.h"

class DressUpUnlocks final : public ZentrovaRewardListener {
public:
    static constexpr int kCategories = 6;
    static constexpr int kItems = 8;
    /// Items up to this number are free in every category.
    static constexpr int kFreeItems = 2;

    /// The run's keeper.
    static DressUpUnlocks& keeper();

    /// The store key of `item` (1..8) of `category` (1..6).
    static std::string key(int category, int item);
    /// What the dress-up scene stores at each creation, in one write of the store: the free
    /// items 1, a locked or missing key 0, any other value left as it is. Only the first
    /// creation (or one after a lost settings file) changes anything.
    static void storeDefaults();
    static bool isUnlocked(int category, int item);
    /// Stores all eight items of `category` unlocked, in one write. Out of range: nothing.
    static void unlockCategory(int category);

    /// The player asked a video for `category`: remember it and keep a reward that finds no
    /// listener (ZentrovaSetUnclaimedRewardKeeper) until it is paid.
    void awaitReward(int category);
    /// The category a video was asked for and not yet paid; 0 when none.
    int awaitedCategory() const { return awaited_; }
    /// The dress-up scene took the reward itself: nothing more is owed.
    void rewardClaimed();

    void onRewardAdLoaded() override {}
    void onRewardAdFailedToLoad() override {}
    /// A reward no screen took: stores the awaited category's unlock.
    void onUserEarnedReward() override;

private:
    DressUpUnlocks() = default;

    int awaited_ = 0;
};
