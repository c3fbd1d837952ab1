// View2: the feeding activity. The puppy wishes for one food at a time in its thought bubble;
// the player drags that food to its mouth, and the puppy eats or drinks it (the milk and the
// kibble are poured) until all five, in an order drawn anew on each visit, are eaten and the
// puppy is happy. Owned by its scene (the director's); every node member points into this
// layer's tree. Game thread only.
#pragma once

#include "scenes/activities/ActivityScene.h"
#include "scenes/activities/View2Layout.h"

namespace pd {
class SkeletonNode;
class Sprite;
}  // namespace pd

class View2 : public ActivityScene {
public:
    /// The five foods; the arrays below are numbered from 1 (index 0 is unused).
    static constexpr int kFoods = 5;
    /// The stages: feeding, then the happy end.
    enum Stage { kStageFeeding = 0, kStageHappy = 1 };

    static pd::Scene* createScene();
    static View2* create();
    const char* getClassName() const override { return "View2"; }
    bool init() override;

    void AllTouchSet(float dt) override;

    /// Fills foodOrder[1..5] with a permutation of 1..5 drawn from the system random source.
    void GetRand();
    /// The food wanted now, or 0 once all five are eaten.
    int wantedFood() const;

    // --- Nodes -------------------------------------------------------------------------------
    pd::Sprite* foods[kFoods + 1] = {};
    pd::Sprite* dragSprite = nullptr;     // shows the carried food
    pd::Sprite* mouthZone = nullptr;      // invisible target at the puppy's mouth
    pd::Sprite* thoughtBubble = nullptr;  // the wanted food's picture above the puppy
    pd::Sprite* milkPour = nullptr;       // the milk being poured; hidden but while it pours
    pd::SkeletonNode* puppy = nullptr;

    // --- Play state --------------------------------------------------------------------------
    int foodOrder[kFoods + 1] = {};  // the order of the wishes, from index 1
    int wantIndex = 0;               // into foodOrder: 1..5 while feeding, 6 once all are eaten
    bool draggingFood = false;
    int eatSoundId = 0;       // the looping eating or drinking sound, while eatSoundOn
    bool eatSoundOn = false;  // false with sound off: then nothing is stopped at t2

protected:
    friend class ScreenKit;  // createOf() makes it through the screens' creation pattern
    View2();

    bool buildScene() override;
    void touchBegan(pd::Vec2 p) override;
    void touchMoved(pd::Vec2 p) override;
    void touchEnded(pd::Vec2 p) override;

private:
    // Building, in layout order.
    void buildKitchen();
    void buildMouthZone();
    void buildPuppy();
    void buildFoods();
    void buildMilkPour();
    bool allBuilt() const;

    // Play.
    /// The carried food reached the mouth.
    void dropFood(int food);
    /// Each food's way into the puppy, run on the carried sprite (and the pour picture).
    void feedIntoMouth(const View2Layout::FoodRow& row);
    void pourMilk(const View2Layout::FoodRow& row);
    void pourKibble(const View2Layout::FoodRow& row);
    /// The eating animation once and, while MUSIC is 1, its sound looping (id kept).
    void startEating(const View2Layout::FoodRow& row);
    void stopEatingSound();
    /// After the fifth food: the happy puppy, the full-screen sparkle and the next button.
    void allEaten(const View2Layout::FoodRow& last);
    /// Sets `animation` on the puppy's track 0.
    void animatePuppy(const char* animation, bool loop);
};
