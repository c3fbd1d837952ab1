// TowelView: the towel drying after the bath. The clean puppy shivers in the full tub beside
// the toy picked in the bath while thirteen drops run down its fur; the player rubs them away
// with the towel, the puppy stops shivering, the scene celebrates and the next button leads on
// to the dress-up scene. Owned by its scene (the director's); every node member points into
// this layer's tree. Game thread only.
#pragma once

#include "kit/LoopingSound.h"
#include "scenes/activities/ActivityScene.h"

namespace pd {
class SkeletonNode;
class Sprite;
}  // namespace pd
namespace TowelViewLayout {
struct TubRow;
}

class TowelView : public ActivityScene {
public:
    /// Drops on the fur; numbered from 1 in waterDrops (index 0 is unused).
    static constexpr int kDrops = 13;

    static pd::Scene* createScene();
    static TowelView* create();
    const char* getClassName() const override { return "TowelView"; }

    /// Stage 0, the only one: unlocks and shows the towel's way to the puppy.
    void AllTouchSet(float dt) override;

    /// True once every drop is wiped away.
    bool isDry() const { return wipedCount == kDrops; }

    // --- Nodes -------------------------------------------------------------------------------
    pd::Sprite* toolProbe = nullptr;  // unseen (opacity 0); follows the finger while the towel is held
    pd::Sprite* tubBack = nullptr;
    pd::Sprite* tubWaterBack = nullptr;
    pd::Sprite* tap = nullptr;
    pd::Sprite* tubFront = nullptr;
    pd::Sprite* tubWaterFront = nullptr;
    pd::Sprite* floatingToy = nullptr;
    pd::SkeletonNode* puppy = nullptr;
    pd::Sprite* towel = nullptr;
    pd::Sprite* shower = nullptr;      // decoration only
    pd::Sprite* dragSprite = nullptr;  // the towel in use, under the finger
    pd::Sprite* waterDrops[kDrops + 1] = {};

    // --- Play state --------------------------------------------------------------------------
    bool draggingTowel = false;
    int wipedCount = 0;     // 0..13; a wiped drop is hidden and never counted again
    LoopingSound rubSound;  // "towel_rub.mp3" while the towel is on the puppy

protected:
    friend class ScreenKit;  // createOf() makes it through the screens' creation pattern
    TowelView();

    bool buildScene() override;
    void onExit() override;
    void touchBegan(pd::Vec2 p) override;
    void touchMoved(pd::Vec2 p) override;
    void touchEnded(pd::Vec2 p) override;

private:
    // Building, in layout order.
    void buildProbe();
    /// One half of the tub with its water at its middle.
    pd::Sprite* buildTubHalf(const TowelViewLayout::TubRow& row, pd::Sprite*& water);
    void buildTubBack();
    void buildToy();
    void buildTubFront();
    void buildPuppy();
    void buildTowelAndShower();
    void buildDrops();
    bool allBuilt() const;

    // Play.
    /// Starts the rubbing loop while the towel is on the puppy, stops it elsewhere.
    void rubOverPuppy();
    /// Hides every visible drop the towel touches; true when that made the puppy dry.
    bool wipeDrops();
    /// The carried towel flies back to its place and parks; the towel shows again.
    void putTowelBack();
    void puppyIsDry();
};
