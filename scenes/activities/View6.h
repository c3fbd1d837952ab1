// View6: the race. After a countdown the player's puppy (lower lane) and a computer-run rival
// (upper lane) run left to right along a long scrolling track of stones and sticks; a jump
// button clears the player's obstacles, the rival clears or trips over its own by a plan drawn
// at creation, the first sensor on the finish line decides, and a result panel offers a
// rematch or the level map. Owned by its scene (the director's); every node member points into
// this layer's tree. Game thread only.
#pragma once

#include "scenes/activities/ActivityScene.h"

namespace pd {
class Layer;
class SkeletonNode;
class Sprite;
}  // namespace pd

class View6 : public ActivityScene {
public:
    /// Obstacles per kind; the arrays below are numbered from 1 (index 0 is unused).
    static constexpr int kObstacles = 8;
    /// The jump button's opacity is its state: not usable (before the start, while tripping),
    /// kLive usable, kTapped pressed (during a jump) or the race is over.
    static constexpr int kJumpOff = 250;

    static pd::Scene* createScene();
    static View6* create();
    const char* getClassName() const override { return "View6"; }
    bool init() override;

    /// Never scheduled: the race has no stages and no hints.
    void AllTouchSet(float dt) override { (void)dt; }

    // --- Routines of the race, by the names the race's design gives them ---------------------
    /// The countdown: 1, 2, 3 and the start sign with their sounds, then start.
    void delay(float dt);
    void start(float dt);
    /// The run phase: the track scrolls left while both sensors and the rival run right.
    void start_auto();
    void main_idle();
    void other_idle();
    void extra_idle();
    /// Back to running after the start, a jump or a trip.
    void main_runnnig(float dt);
    void other_runnnig(float dt);
    /// The double's trip is over: the rival shows again and the double goes away.
    void extra_runnnig(float dt);
    void main_jump();
    void other_jump();
    /// A trip: the side is held for its "Boom"; the rival's is shown by its double.
    void main_boom();
    void other_boom();
    void extra_boom();
    /// The finish phase of one side: its puppy and sensor run on to the right.
    void end_finish_main();
    void end_finish_other();
    /// The obstacle and finish tests, every frame from creation on.
    void update(float dt) override;

    // --- Nodes -------------------------------------------------------------------------------
    pd::Layer* track = nullptr;
    pd::Sprite* trackBackgrounds[2] = {};
    pd::Sprite* startLine = nullptr;
    pd::Sprite* finishLine = nullptr;
    pd::Sprite* startBanner = nullptr;
    pd::Sprite* finishBanner = nullptr;
    pd::Sprite* stones[kObstacles + 1] = {};
    pd::Sprite* sticks[kObstacles + 1] = {};
    pd::SkeletonNode* playerPuppy = nullptr;
    pd::SkeletonNode* rivalPuppy = nullptr;
    pd::SkeletonNode* rivalDouble = nullptr;
    pd::Sprite* playerSensor = nullptr;
    pd::Sprite* rivalSensor = nullptr;
    pd::Sprite* jumpButton = nullptr;
    pd::Sprite* countNumber = nullptr;
    pd::Sprite* countStart = nullptr;
    pd::Sprite* jumpHint = nullptr;
    pd::Sprite* resultShade = nullptr;
    pd::Sprite* resultPanel = nullptr;
    pd::Sprite* resultText = nullptr;
    pd::Sprite* rematchButton = nullptr;
    pd::Sprite* panelHomeButton = nullptr;
    pd::Sprite* panelNextButton = nullptr;

    // --- Race state --------------------------------------------------------------------------
    int countValue = 0;                  // the count shown; 1 at creation
    int rivalPlan[kObstacles + 1] = {};  // upper-lane obstacle k: 1 the rival trips, 0 it jumps
    bool isJumping = false;              // the player cannot trip while set
    int raceOver = 0;                    // 1 once a sensor has reached the finish line

    /// The lower-lane (player's) obstacle k: stone k when k is odd, stick k when even.
    pd::Sprite* playerObstacle(int k) const { return k % 2 == 1 ? stones[k] : sticks[k]; }
    /// The upper-lane (rival's) obstacle k: stick k when k is odd, stone k when even.
    pd::Sprite* rivalObstacle(int k) const { return k % 2 == 1 ? sticks[k] : stones[k]; }

protected:
    friend class ScreenKit;  // createOf() makes it through the screens' creation pattern
    View6();

    bool buildScene() override;
    void touchBegan(pd::Vec2 p) override;

private:
    // Building, in layout order.
    void buildTrack();
    void buildPuppies();
    void buildControls();
    void drawRivalPlan();
    void buildResult();
    bool allBuilt() const;

    /// Both parts of one side leave the ground and land again, as the puppy's "Jump2" shows.
    static void runJumpArc(pd::Node* node);
    /// A tripped-over obstacle: dealt with, blinks and goes.
    static void tripOver(pd::Sprite* obstacle);
    /// Plays `animation` once on `puppy` (tracks cleared first) and returns its length in
    /// seconds of game time.
    static float playOnce(pd::SkeletonNode* puppy, const char* animation);
    /// Clears `puppy`'s tracks and sets `animation` looping on track 0.
    static void loop(pd::SkeletonNode* puppy, const char* animation);
    void countStep();
    void showResult(bool won);
    /// The panel's three buttons, with the touch in the panel's own space; true when one acted.
    bool tapPanel(pd::Vec2 panelPoint);
    void jump();
};
