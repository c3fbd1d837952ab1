// PuppySlots: the named slot families of the two puppy skeletons that every screen shows or
// hides: the dirt of the grooming puppy ("Puppy") and the six wardrobe families of the dressed
// puppy ("PuppyD"). One table each, so every scene hides and dresses the same slots. Stateless
// helpers over a skeleton node the caller owns; game thread only.
#pragma once

#include <cstddef>
#include <iterator>

namespace pd {
class SkeletonNode;
}

class PuppySlots {
public:
    PuppySlots() = delete;

    /// What shows the grooming puppy dirty: dirt, hair balls, dust, leaves and the teeth's dirt
    /// (two blanks in its name). A clean puppy has all of them at alpha 0.
    static constexpr const char* kDirt[] = {
        "dirt1",      "dirt2",     "dirt3", "dirt4", "dirt5", "hair-ball2", "hair-ball3",
        "hair-ball4", "hair-ball", "dust",  "leaf",  "leaf2", "leaf3",      "teeth  dirt",
    };
    /// kDirt without the teeth: the puppies that never open their mouths for a brush.
    static constexpr std::size_t kFurDirtCount = std::size(kDirt) - 1;

    /// The wardrobe categories 1..6 in `DecoItem` order: the slot family "<prefix><item>".
    static constexpr int kCategories = 6;
    static constexpr int kItems = 8;  // items 1..8 in each category
    static constexpr const char* kWardrobe[kCategories + 1] = {
        nullptr,   // categories start at 1
        "dress",   // 1
        "belt",    // 2
        "cap",     // 3
        "gogle",   // 4: goggles
        "ribbon",  // 5
        "shoes",   // 6
    };

    /// Sets the first `count` slots of kDirt to alpha 0 (missing slots are ignored).
    static void hideDirt(pd::SkeletonNode* puppy, std::size_t count = std::size(kDirt));
    /// Sets the wardrobe slots of items `firstItem`..8 of every category to alpha 0.
    static void hideWardrobe(pd::SkeletonNode* puppy, int firstItem = 1);
    /// Dresses `category` with `item`: its eight slots hidden, then the slot of `item` shown.
    /// Item 0 leaves the category bare; out-of-range values are ignored.
    static void wear(pd::SkeletonNode* puppy, int category, int item);
};
