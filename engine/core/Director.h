// Director: runs the one current scene and the scene stack, the frame loop, the scheduler and
// the action manager, converts host input into design units and draws through the installed
// Renderer. Scene changes requested during a frame take effect at the start of the next one.
// The process has one director; hosts drive it with tick() once per frame. Game thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Ref.h"

namespace pd {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// How a replacement scene comes in.
struct Transition {
    enum class Kind { None, Fade, SlideInRight };
    Kind kind = Kind::None;
    float duration = 0.0f;  // seconds
    Color3B fadeColor = Color3B::black();
    static Transition none() { return {}; }
    static Transition fade(float seconds) { return {Kind::Fade, seconds, Color3B::black()}; }
    static Transition slideInRight(float seconds) { return {Kind::SlideInRight, seconds, Color3B::black()}; }
};

class Director {
public:
    static constexpr float kMaxFrameDelta = 1.0f / 15.0f;  // seconds; a stall never jumps further
    /// Bytes of pictures made ahead for the next scenes that each frame uploads: about 2 ms of
    /// a software driver, a 2048 × 1024 page in four frames.
    static constexpr size_t kUploadAheadBytesPerFrame = 2u * 1024u * 1024u;
    /// Texture memory that uploading ahead stays within: while a picture uploads ahead both
    /// its CPU copy and its GPU storage exist, so one that would pass this waits for its first
    /// draw (after which only the GPU copy is left).
    static constexpr size_t kUploadAheadMemoryBytes = 48u * 1024u * 1024u;

    static Director& instance();

    // --- Scenes ----------------------------------------------------------------------------
    /// Runs the first scene.
    void runWithScene(Scene* scene);
    /// Replaces the running scene (after any transition); the old one is released.
    void replaceScene(Scene* scene, Transition transition = Transition::none());
    /// As replaceScene, and the suspended scenes below the running one are released too (a
    /// pushed scene that leaves for somewhere else, so the stack does not grow a scene a trip).
    void replaceAllScenes(Scene* scene, Transition transition = Transition::none());
    /// Suspends the running scene under `scene`.
    void pushScene(Scene* scene);
    /// Ends the running scene and resumes the one below it.
    void popScene();
    /// Asks the host to end the application.
    void end();
    /// Runs `work` once the frame running now (or, between frames, the next one) has been drawn
    /// and handed to the host: in the frame after it, once that frame's scene changes are made
    /// and before its routines and actions run. For work that can wait until
    /// a frame is on the screen, such as decoding the pictures of a later screen while the
    /// first frame still has to be drawn and presented.
    void runAfterFrame(std::function<void()> work);
    bool isEndRequested() const { return endRequested_; }
    /// The scene the player sees and touches (during a transition: the one being left).
    Scene* getRunningScene() const;
    /// The scene stack, bottom first.
    std::vector<Scene*> getSceneStack() const;
    bool isInTransition() const;
    /// True while a replace, push or pop asked for this frame waits for the next one, or a
    /// transition still runs. The running scene is on its way out (or under a new one) then:
    /// it must not open a popup or leave a second time.
    bool isSceneChangePending() const { return !pending_.empty() || transition_ != nullptr; }

    // --- Frame loop ------------------------------------------------------------------------
    /// One frame: pending scene changes, timers, actions, per-frame updates, drawing.
    /// `dt` is capped at kMaxFrameDelta. Does nothing while the frame loop is stopped.
    void tick(float dt);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    /// Seconds of frames run so far (the virtual clock of headless runs).
    double getTotalTime() const { return totalTime_; }
    uint64_t getFrameCount() const { return frames_; }
    void setDisplayStats(bool shown) { displayStats_ = shown; }

    // --- Surface and design space ----------------------------------------------------------
    /// The host's surface size in pixels.
    void setSurfaceSize(Size pixels);
    Size getSurfaceSize() const { return surface_; }
    /// Sets the design resolution with exact fit: x and y stretch independently to fill the
    /// surface. Before it is set, the visible size is the surface size.
    void setDesignResolutionSize(Size design);
    Size getDesignResolutionSize() const { return design_; }
    /// The visible area in design units (the design size once set, else the surface size).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return getVisibleSize(); }
    /// Surface pixels (origin top-left, y down) to design units (origin bottom-left, y up).
    Vec2 surfaceToDesign(Vec2 pixel) const;
    /// Design units to surface pixels: the inverse of surfaceToDesign.
    Vec2 designToSurface(Vec2 design) const;
    /// Design scale factors: surface / design, per axis.
    float getScaleX() const;
    float getScaleY() const;

    // --- Services --------------------------------------------------------------------------
    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }
    /// The renderer frames are drawn with (not owned; null draws nothing).
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(Color4F color) { clearColor_ = color; }
    /// A node drawn over every scene, in screen design units (a host's debug outlines). It
    /// takes no touches and runs no actions; null removes it. The director keeps it alive.
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return overlay_.get(); }

    // --- Host input ------------------------------------------------------------------------
    /// A touch from the host, in surface pixels. One touch at a time: while one finger is
    /// down, other ids are ignored.
    void handleTouch(TouchPhase phase, int id, Vec2 surfacePixel);
    /// A released key (engine key code; the back key is 6). Dropped while a scene change is
    /// pending (isSceneChangePending): it goes neither to the scene being left nor, later, to
    /// the one coming in.
    void handleKeyReleased(int keyCode);

    /// Drops every scene and pending change and resets the clock (tests, app restart).
    void reset();

    ~Director();

private:
    Director();
    struct SceneChange;
    struct TransitionState;
    void applyPendingChanges();
    void dropScenesBelowTop();
    void finishTransition();
    void drawFrame();
    /// Pictures decoded ahead become textures, and a bounded part of them is uploaded.
    void prepareAhead();
    void runWorkAfterFrame();
    void stepTransition(float dt);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::vector<RefPtr<Scene>> stack_;
    std::vector<SceneChange> pending_;
    std::unique_ptr<TransitionState> transition_;
    Renderer* renderer_ = nullptr;
    RefPtr<Node> overlay_;
    Size surface_{1024.0f, 768.0f};
    Size design_;
    bool designSet_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    bool displayStats_ = false;
    bool releaseAfterFrame_ = false;                     // a scene changed: free its textures once the frame let go
    std::vector<std::function<void()>> afterFrame_;      // asked for before or during this frame
    std::vector<std::function<void()>> afterLastFrame_;  // to run first thing in the next frame
    float animationInterval_ = 1.0f / 60.0f;
    double totalTime_ = 0.0;
    uint64_t frames_ = 0;
    Color4F clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
};

/// Key codes the engine dispatches.
namespace KeyCode {
constexpr int kBack = 6;
constexpr int kUnknown = 0;
}  // namespace KeyCode

}  // namespace pd
