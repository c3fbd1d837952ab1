/*
 * Shows and hides puppy parts by looking up slots by name and setting their alpha to 0 or 1; a
 * null puppy is ignored.
 */
#include "kit/PuppySlots.h"

#include <string>

#include "engine/scene/SkeletonNode.h"

namespace {

// Category 3 with item 2 gives "cap2"; category 0 has a null prefix, so callers must pass 1 to 6.
std::string wardrobeSlot(int category, int item) { return PuppySlots::kWardrobe[category] + std::to_string(item); }

}  // namespace

void PuppySlots::hideDirt(pd::SkeletonNode* puppy, std::size_t count) {
    if (!puppy) return;
    for (std::size_t i = 0; i < count && i < std::size(kDirt); ++i)
        puppy->setSlotAlpha(puppy->findSlot(kDirt[i]), 0.0f);
}

void PuppySlots::hideWardrobe(pd::SkeletonNode* puppy, int firstItem) {
    if (!puppy) return;
    for (int category = 1; category <= kCategories; ++category) {
        for (int item = firstItem; item <= kItems; ++item) {
            puppy->setSlotAlpha(puppy->findSlot(wardrobeSlot(category, item)), 0.0f);
        }
    }
}

void PuppySlots::wear(pd::SkeletonNode* puppy, int category, int item) {
    if (!puppy || category < 1 || category > kCategories || item < 0 || item > kItems) return;
    // Clearing the whole family first leaves at most one item visible, whatever was worn before.
    for (int other = 1; other <= kItems; ++other)
        puppy->setSlotAlpha(puppy->findSlot(wardrobeSlot(category, other)), 0.0f);
    if (item > 0) puppy->setSlotAlpha(puppy->findSlot(wardrobeSlot(category, item)), 1.0f);
}
