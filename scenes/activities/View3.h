// View3: the bath. The puppy sits in the tub; the player opens and closes the tap, drops a toy
// into the water, plucks hair balls and leaves out of the fur with tweezers, brushes the teeth,
// clips eight claws, lathers the puppy with soap and rinses it with the shower, one tool at a
// time; then the next button slides the towel scene in. This class builds the scene and holds
// its stage machine (hints, the tap, the toys, picking tools up and putting them back); what a
// held tool does as the finger moves is BathTools'. Owned by its scene (the director's); every
// node member points into this layer's tree. Game thread only.
#pragma once

#include <string>

#include "kit/LoopingSound.h"
#include "scenes/activities/ActivityScene.h"
#include "scenes/activities/BathTools.h"

namespace pd {
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace pd

class View3 : public ActivityScene {
public:
    // How many of each; the arrays below are numbered from 0 (toy i + 1 is panelToys[i]).
    static constexpr int kToys = 6;
    static constexpr int kHairBalls = 4;
    static constexpr int kLeaves = 3;
    static constexpr int kPlucks = kHairBalls + kLeaves;
    static constexpr int kClawsPerPaw = 4;
    static constexpr int kClaws = 2 * kClawsPerPaw;
    static constexpr int kBubbles = 30;
    /// The tap's opacity while it may be closed (it is live at 255 while it may be opened).
    static constexpr int kTapClosable = 253;

    /// The stages, in the order the bath goes.
    enum Stage {
        kStageTapOn = 0,
        kStageTapOff = 1,
        kStageToy = 2,
        kStagePluck = 3,
        kStageBrush = 4,
        kStageClip = 5,
        kStageSoap = 6,
        kStageShower = 7,
        kStageDone = 8,
    };
    /// What the tweezers hold, as dragSprite's tag while they are carried.
    enum Held { kHoldingNothing = 0, kHoldingHairBall = 1, kHoldingLeaf = 2 };

    static pd::Scene* createScene();
    static View3* create();
    const char* getClassName() const override { return "View3"; }

    void AllTouchSet(float dt) override;

    // --- Nodes -------------------------------------------------------------------------------
    pd::Sprite* toolProbe = nullptr;  // unseen; its box is the working end of the tool in hand
    pd::Sprite* tubBack = nullptr;
    pd::Sprite* tubFront = nullptr;
    pd::Sprite* tap = nullptr;  // child of tubBack; its opacity says whether it opens or closes
    pd::Sprite* tubWaterBack = nullptr;
    pd::Sprite* tubWaterFront = nullptr;
    pd::SkeletonNode* puppy = nullptr;
    pd::Sprite* floatingToy = nullptr;
    pd::Sprite* teethDirt = nullptr;  // unseen zone over the mouth
    pd::Sprite* panel = nullptr;
    pd::Sprite* panelToys[kToys] = {};
    pd::Sprite* toyShadows[kToys] = {};
    pd::Sprite* dragSprite = nullptr;  // what the finger carries
    pd::Sprite* tweezers = nullptr;
    pd::Sprite* toothbrush = nullptr;
    pd::Sprite* cutter = nullptr;
    pd::Sprite* soap = nullptr;
    pd::Sprite* towel = nullptr;
    pd::Sprite* shower = nullptr;
    pd::Sprite* plate = nullptr;
    pd::Sprite* plateItem = nullptr;
    pd::Sprite* plateSpot = nullptr;  // unseen drop zone; 255 ready, 254 busy
    pd::Sprite* hairBallTargets[kHairBalls] = {};
    pd::Sprite* leafTargets[kLeaves] = {};
    pd::Sprite* nailsA[kClawsPerPaw] = {};
    pd::Sprite* nailsB[kClawsPerPaw] = {};
    pd::Sprite* nailSpotsA[kClawsPerPaw] = {};  // 255 long, 254 clipped
    pd::Sprite* nailSpotsB[kClawsPerPaw] = {};
    pd::Sprite* foamBubbles[kBubbles] = {};  // 255 not lathered (scale 0), 254 lathered
    pd::Sprite* foamSpots[kBubbles] = {};    // unseen copies: the bubbles' hit zones
    pd::ParticleSystem* brushFoam = nullptr;
    pd::ParticleSystem* waterEffect = nullptr;  // the tap's water or the shower's spray, while it runs

    // --- Play state --------------------------------------------------------------------------
    bool draggingToy = false;
    bool draggingTweezers = false;
    bool draggingBrush = false;
    bool draggingCutter = false;
    bool draggingSoap = false;
    bool draggingShower = false;
    int hairBallDone[kHairBalls] = {};
    int leafDone[kLeaves] = {};
    int pluckCount = 0;
    int cutCount = 0;
    int foamCount = 0;
    LoopingSound loopSound;  // the bath's one looping sound at a time (the tap's, a tool's)

protected:
    friend class ScreenKit;  // createOf() makes it through the screens' creation pattern
    friend class BathTools;  // the tools' rules act on the scene's nodes and rewards
    View3();

    bool buildScene() override;
    void touchBegan(pd::Vec2 p) override;
    void touchMoved(pd::Vec2 p) override;
    void touchEnded(pd::Vec2 p) override;

private:
    // Building, in layout order.
    void buildTub();
    void buildPuppy();
    void buildTray();
    void buildTools();
    void buildDish();
    void buildTargets();
    void buildClaws();
    void buildFoam();
    void lowerTray();
    bool allBuilt() const;

    // Play.
    bool tapTouched(pd::Vec2 p) const;
    void openTap();
    void closeTap();
    /// Picks up the first usable tool under `p`; true when one was taken.
    bool pickUpTool(pd::Vec2 p);
    void pickUpToy(int index, pd::Vec2 p);
    void toyMoved(pd::Vec2 p);
    void toyInTub();
    /// dragSprite flies back to `tool` and parks; `tool` shows again.
    void putBack(pd::Sprite* tool);
    /// The task's reward on the background: after `wait` s a sparkle of `plist`, then a voice line.
    void celebrateStep(float wait, const char* plist, pd::Vec2 where);
    /// The drag hint from `from` to `to` (layer space).
    void dragHint(pd::Vec2 from, pd::Vec2 to);

    BathTools tools_;
    bool fingerIsOurs_ = false;  // the touch down began on the bath, not on a head-up button
};
