// ActivityScene: the frame every activity scene shares. It runs the common creation routine
// (touch and key listeners, head-up buttons, the first hint, the 0.8 squeeze and the banner
// fitting), answers the home and next buttons and the back key, and offers the voice lines,
// sparkles and next-button reveal the scenes play. A scene derives from it, hands it one
// constexpr ActivitySettings row and builds its own nodes in buildScene(). Owned by its scene
// (the director's); the nodes it points at are its children. Game thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "kit/ScreenKit.h"
#include "scenes/activities/ActivitySettings.h"

namespace pd {
class FiniteTimeAction;
class ParticleSystem;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace pd

class ActivityScene : public pd::Layer {
public:
    /// A button or item is live at this opacity; the tap that uses it sets kTapped.
    static constexpr int kLive = 255;
    static constexpr int kTapped = 254;
    /// The root layer's horizontal squeeze, and the cover scale of backgrounds under it.
    static constexpr float kSqueeze = 0.8f;
    static constexpr float kCoverScale = 1.3f;
    /// Far outside the screen: where nodes that leave play are parked.
    static constexpr pd::Vec2 kParked{100000.0f, 100000000.0f};

    /// A scene's `createScene()`: a new scene holding one new layer of T, or null.
    template <class T>
    static pd::Scene* createSceneOf() {
        return ScreenKit::createSceneWith<T>();
    }
    /// A scene's `create()`: allocates without throwing and runs the creation routine; on
    /// failure destroys the layer and returns null, else hands it to the autorelease pool.
    /// T's constructor must be open to ScreenKit, which every screen's creation goes through.
    template <class T>
    static T* createOf() {
        return ScreenKit::createLayer<T>();
    }

    /// The common creation routine; calls buildScene() for the scene's own nodes. False only
    /// when the layer set-up or the scene's building fails.
    bool init() override;

    /// Re-arms the scene for its current `stage`: unlocks touches and shows the next hint.
    virtual void AllTouchSet(float dt) = 0;

    // Hook routines of every activity; empty unless a scene fills them.
    virtual void replace(float dt) { (void)dt; }
    virtual void setFrame(float dt) { (void)dt; }
    virtual void createScreenshot(float dt) { (void)dt; }
    virtual void transition(float dt) { (void)dt; }
    virtual void ShowPartical(float dt) { (void)dt; }
    virtual void StartSound(float dt) { (void)dt; }

    /// Draws a voice line 1..16 from the shared generator and plays "vac_snd_N.mp3" while
    /// MUSIC is 1 (the draw happens either way).
    static void playVoiceLine();
    /// Plays `file` once at volume 1.0 while MUSIC is 1.
    static void playSound(const std::string& file) { ScreenKit::playSound(file); }

    /// The scene's settings row.
    const ActivitySettings& settings() const { return settings_; }
    /// True once a button or key has sent the scene away; nothing more leads anywhere then.
    bool isLeaving() const { return leaving_; }
    /// True while a scene change asked for this frame (a popup, a replace) has not happened
    /// yet: the frame then opens no popup and leaves nowhere, so same-frame inputs act once.
    static bool isSceneChangePending();

    /// While held, the home and the next button do not act: for a moment of play that a tap
    /// must not cut short (a photo being taken and shown). A touch on a held button goes to
    /// the scene's own rules instead. The back key is not held: it asks as ever, and the leave
    /// popup only suspends the scene. Not counted: the last call wins.
    void holdHeadUpButtons(bool held) { headUpHeld_ = held; }
    bool areHeadUpButtonsHeld() const { return headUpHeld_; }

    // --- State (the scene's handlers change it; tests and dumps read it) -------------------
    int stage = 0;               // the current step of the activity
    bool isTouchLocked = false;  // item touches are ignored while set; the buttons still work
    pd::Sprite* background = nullptr;
    pd::Sprite* homeButton = nullptr;
    pd::Sprite* nextButton = nullptr;

protected:
    explicit ActivityScene(const ActivitySettings& settings);

    /// Builds the scene's nodes (the background first) between the touch listener and the
    /// first hint; must call buildHeadUpButtons() at the scene's place for them.
    virtual bool buildScene() = 0;
    /// The item rules, with the touch point in the layer's space. The frame has already
    /// answered the head-up buttons; a touch that one of them took does not reach these.
    virtual void touchBegan(pd::Vec2 point) { (void)point; }
    virtual void touchMoved(pd::Vec2 point) { (void)point; }
    /// Also called for a cancelled touch, so a carried item always goes back.
    virtual void touchEnded(pd::Vec2 point) { (void)point; }

    /// The next and the home button, through Gen at uniform SCALE_RATIO and the settings' z.
    void buildHeadUpButtons();
    /// Scaled by 1.3 at the end of creation when the settings cover BackgroundLayers.
    void addCoverLayer(pd::Node* node);
    /// The scene's puppy: the skeleton `skeleton`.json with `skeleton`.atlas, at `scale` times
    /// each axis ratio, at `position` (design units), on this layer at z 0, named "puppy" and
    /// looping `animation` on track 0. Null when it cannot be made.
    pd::SkeletonNode* addPuppy(const std::string& skeleton, pd::Vec2 position, float scale,
                               const std::string& animation);

    /// A touch at `point` (layer space) that the scene's own rules gave no meaning: the puppy
    /// answers it with a reaction when it lands on its body (nothing while the scene leaves).
    void letPuppyAnswer(pd::SkeletonNode* puppy, pd::Vec2 point);

    /// Runs AllTouchSet once after `delay` seconds; a pending one is replaced, never doubled.
    void scheduleAllTouchSet(float delay);

    /// An action that shows its node after `wait` seconds.
    static pd::FiniteTimeAction* showAfter(float wait);
    /// The carried sprite flies to `item` in `seconds` and parks, and `item` shows as it lands:
    /// a carried thing put back, or one set down in its place. Nothing when either is null.
    static void landCarried(pd::Sprite* carried, pd::Sprite* item, float seconds);

    /// Moves the next button in after `delay` (0.5 s to layer x 1090 at its y) while it
    /// pulses to 1.1 and back every second, forever.
    void revealNextButton(float delay);

    /// A sparkle: particles from `plist` at uniform SCALE_RATIO, at `position` (layer space),
    /// on this layer at z 15, with "selectlevel.mp3".
    pd::ParticleSystem* addSparkle(const std::string& plist, pd::Vec2 position);
    /// The reward after a step, run on `runner`: wait `wait` s; a sparkle of `plist` at
    /// where() (asked when it fires); wait 0.3 s; a voice line, then `after` if given.
    void celebrate(pd::Node* runner, float wait, std::string plist, std::function<pd::Vec2()> where,
                   std::function<void()> after = {});

    /// The frame's leaving step, for the scene's own ways out too: replaces the scene (null:
    /// logged, the scene stays) and marks it as leaving, so the head-up buttons and the back
    /// key answer nothing more during the fade (a popup pushed then would open over the next
    /// scene).
    void leaveFor(pd::Scene* scene, pd::Transition how);

    /// Design units times SCALE_RATIO_X and SCALE_RATIO_Y.
    static pd::Vec2 design(pd::Vec2 point);
    /// An asset name of a numbered family: `pattern` with its "%d" filled with n.
    static std::string numbered(const std::string& pattern, int n) { return ScreenKit::numbered(pattern, n); }
    /// The item rules' hit tests, on bounding boxes in the layer's space (false for null).
    static bool inside(const pd::Node* node, pd::Vec2 point);
    static bool meets(const pd::Node* a, const pd::Node* b);
    /// The visible size read at creation.
    pd::Size visibleSize;

private:
    bool onTouchBegan(pd::Touch* touch);
    void onKeyReleased(int keyCode);
    /// Answers the head-up buttons at `point`; true when one of them took the touch.
    bool tapHeadUpButtons(pd::Vec2 point);
    void tapHome();
    void tapNext();
    void openLeavePopup();
    void finishCreation();

    ActivitySettings settings_;
    std::vector<pd::Node*> coverLayers_;
    bool leaving_ = false;
    bool headUpHeld_ = false;
};
