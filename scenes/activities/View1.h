// View1: the room-tidying activity. The player drops nine bits of rubbish into the bin, eight
// clothes into the basket, carries five things back to their places and mops four stains away,
// one finger at a time, while a bar fills per stage and the puppy idles in its corner. Owned by
// its scene (the director's); every node member points into this layer's tree. Game thread only.
#pragma once

#include "kit/LoopingSound.h"
#include "scenes/activities/ActivityScene.h"

namespace pd {
class ProgressTimer;
class SkeletonNode;
class Sprite;
}  // namespace pd

class View1 : public ActivityScene {
public:
    // How many of each; the arrays below are numbered from 1 (index 0 is unused), as are the
    // tags the carried sprite takes.
    static constexpr int kDusts = 9;
    static constexpr int kClothes = 8;
    static constexpr int kItems = 5;
    static constexpr int kDirts = 4;
    /// Opacity steps of a stain under the mop: above kDirtGone it loses kDirtStep per event.
    static constexpr int kDirtStep = 5;
    static constexpr int kDirtGone = 24;

    /// The stages, in the order the room is tidied.
    enum Stage { kStageRubbish = 0, kStageClothes = 1, kStageThings = 2, kStageMop = 3 };

    static pd::Scene* createScene();
    static View1* create();
    const char* getClassName() const override { return "View1"; }
    bool init() override;

    void AllTouchSet(float dt) override;

    // --- Nodes -------------------------------------------------------------------------------
    pd::Sprite* dusts[kDusts + 1] = {};
    pd::Sprite* dirts[kDirts + 1] = {};
    pd::Sprite* clothes[kClothes + 1] = {};
    pd::Sprite* roomItems[kItems + 1] = {};
    pd::Sprite* itemPlaces[kItems + 1] = {};
    pd::Sprite* basketClothes[kClothes + 1] = {};
    pd::Sprite* dragSprite = nullptr;  // shows what the finger carries
    pd::Sprite* dropZone = nullptr;    // invisible target of rubbish and clothes
    pd::Sprite* mopSensor = nullptr;   // invisible zone at the mop's head while mopping
    pd::Sprite* bin = nullptr;
    pd::Sprite* binFront = nullptr;
    pd::Sprite* basket = nullptr;
    pd::Sprite* basketFront = nullptr;
    pd::Sprite* mop = nullptr;
    pd::Sprite* progressHolder = nullptr;
    pd::ProgressTimer* progressBar = nullptr;
    pd::SkeletonNode* puppy = nullptr;
    pd::Sprite* backgroundRoom = nullptr;  // scene-wide effects run on it

    // --- Play state --------------------------------------------------------------------------
    bool draggingDust = false;
    bool draggingCloth = false;
    bool draggingItem = false;
    bool draggingMop = false;
    int dustDone[kDusts + 1] = {};
    int clothDone[kClothes + 1] = {};
    int itemDone[kItems + 1] = {};
    int dirtDone[kDirts + 1] = {};
    int dustCount = 0;
    int clothCount = 0;
    int itemCount = 0;
    int moppedCount = 0;
    int lastMoppedDirt = 0;
    LoopingSound mopSound;  // "mopsound.mp3" from the first stain the mop meets to the mop's return

protected:
    friend class ScreenKit;  // createOf() makes it through the screens' creation pattern
    View1();

    bool buildScene() override;
    void touchBegan(pd::Vec2 p) override;
    void touchMoved(pd::Vec2 p) override;
    void touchEnded(pd::Vec2 p) override;

private:
    // Building, in layout order.
    void buildRoom();
    void buildSensors();
    void buildPuppy();
    void buildFloor();
    void buildBinAndBasket();
    void buildMopAndBar();
    void startEntrances();
    bool allBuilt() const;

    // Play.
    /// Hides `item`, puts `picture` with `tag` on the carried sprite at `p`, locks the scene.
    void pickUp(pd::Sprite* item, const std::string& picture, int tag, pd::Vec2 p);
    void dropRubbish();
    void dropCloth();
    void dropThing();
    /// The carried sprite drops from `start` by `drop` into a container, turning once (and
    /// shrinking to `shrinkTo` × SCALE_RATIO when that is above 0), then parks at SCALE_RATIO.
    void fallInto(pd::Vec2 start, float drop, float shrinkTo);
    /// Counts one success of `stageNow`. Before the stage's last the bar steps up and the
    /// stage is re-armed after `rearm` s; the last fills the bar and returns true.
    bool countSuccess(int& count, int total, int stageNow, float rearm);
    /// After a stage's last success: a bark, the bar's change after `barWait` s, and `next`
    /// armed after `rearm` s.
    void openStage(int next, const char* bark, float barWait, float rearm);
    void mopAt(pd::Vec2 p);
    void roomIsTidy();
    /// One success of the stage: the bar rises by `step` percent.
    void addProgress(double step);
    /// The bar leaves upward after `wait` s, empties and comes back.
    void changeBarStage(float wait);
    /// Jump hints over the stains still on the floor (after clearing any hint).
    void pointAtStains();
};
