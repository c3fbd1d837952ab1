// HelloWorld: the title screen. The title drops in over the background, the dressed puppy
// plays its happy loop, and four controls answer: play (to the level map), sound on/off, more
// games and the sponsor video. Owned by its scene (the director's); game thread only.
#pragma once

#include "engine/scene/Layer.h"

namespace pd {
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace pd

class FrontEndKit;

class HelloWorld : public pd::Layer {
public:
    /// Seconds after creation when the idle loops start (the title has landed by then).
    static constexpr float kIdleDelay = 1.5f;

    static pd::Scene* createScene();
    static HelloWorld* create();
    const char* getClassName() const override { return "HelloWorld"; }

    bool init() override;

    /// The idle loops: the title hops, the puppy's loop restarts and the play button grows in
    /// and keeps bouncing.
    void eyeAnimation(float dt);

    bool isTouchLockedNow() const { return isTouchLocked; }

protected:
    friend class ScreenKit;
    HelloWorld() = default;

private:
    void onTouchBegan(pd::Touch* touch);
    void onKeyReleased(int keyCode);
    void toggleSound();

    bool isTouchLocked = false;  // set by play: only the sponsor video answers afterwards
    pd::Sprite* background = nullptr;
    pd::SkeletonNode* puppy = nullptr;
    pd::Sprite* moreGames = nullptr;
    pd::Sprite* soundToggle = nullptr;
    pd::Sprite* play = nullptr;
    pd::Sprite* title = nullptr;
    pd::Sprite* sponsorVideo = nullptr;
    pd::Sprite* iconAdFrame = nullptr;
};
