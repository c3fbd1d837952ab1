// LevelScreen: the level map of the six activities. A tap on an activity's button or
// signboard bursts sparkles over it and opens the activity half a second later; home leads
// back to the title screen. Owned by its scene (the director's); game thread only.
#pragma once

#include "engine/scene/Layer.h"

namespace pd {
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace pd

class FrontEndKit;

class LevelScreen : public pd::Layer {
public:
    static constexpr int kActivityCount = 6;
    /// Seconds from a pick until the activity opens.
    static constexpr float kOpenDelay = 0.5f;

    static pd::Scene* createScene();
    static LevelScreen* create();
    const char* getClassName() const override { return "LevelScreen"; }

    bool init() override;
    /// Once the fade in is over: keeps or decodes the title's pictures ahead.
    void onEnterTransitionDidFinish() override;

    /// Opens the picked activity (the one LevelNo names) without the transit screen.
    void openPickedLevel(float dt);

    bool isTouchLockedNow() const { return isTouchLocked; }

protected:
    friend class ScreenKit;
    LevelScreen() = default;

private:
    void buildPuppy(const char* name, pd::Vec2 position);
    void buildTrees();
    void pickActivity(int index);
    void onTouchBegan(pd::Touch* touch);
    void onKeyReleased(int keyCode);

    bool isTouchLocked = false;  // set by a pick: only the sponsor video answers afterwards
    pd::Sprite* background = nullptr;
    pd::Sprite* moreGames = nullptr;
    pd::Sprite* home = nullptr;
    pd::Sprite* activityButtons[kActivityCount] = {};
    pd::Sprite* signboards[kActivityCount] = {};
    pd::Sprite* sponsorVideo = nullptr;
    pd::Sprite* iconAdFrame = nullptr;
};
