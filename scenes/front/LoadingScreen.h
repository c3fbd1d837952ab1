// LoadingScreen: the transit loading screen shown for five seconds between an activity and
// the scene that LevelNo names, with the barking-puppy loop, the interstitial and rectangle
// adverts and, on every launch but the first, one rating prompt. Owned by its scene (the
// director's); game thread only.
#pragma once

#include "engine/scene/Layer.h"

namespace pd {
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace pd

class FrontEndKit;

class LoadingScreen : public pd::Layer {
public:
    /// Seconds the screen shows before it opens the next scene.
    static constexpr float kShowTime = 5.0f;
    /// The rating check: first after this many seconds, then every kRatingCheck seconds.
    static constexpr float kRatingDelay = 1.5f;
    static constexpr float kRatingCheck = 0.2f;

    static pd::Scene* createScene();
    static LoadingScreen* create();
    const char* getClassName() const override { return "LoadingScreen"; }

    bool init() override;
    /// Once the fade in is over (the screen before it is gone): decodes the next scene's
    /// pictures ahead.
    void onEnterTransitionDidFinish() override;

    /// Asks the host for its rating prompt once per screen, when the launch is due one.
    void rateusMethod(float dt);
    /// Opens the scene that LevelNo names; a value that names none leaves the screen as it is.
    void replaceScreen(float dt);

    bool hasAskedForRating() const { return ratingAsked; }

protected:
    friend class ScreenKit;
    LoadingScreen() = default;

private:
    void onTouchBegan(pd::Touch* touch);

    float ratioX = 0.0f;       // visible width / 1024
    float ratioY = 0.0f;       // visible height / 768
    bool ratingAsked = false;  // this screen has asked for the rating prompt
    pd::SkeletonNode* loadingAnimation = nullptr;
    pd::Sprite* sponsorVideo = nullptr;
    pd::Sprite* iconAdFrame = nullptr;
    pd::Sprite* moreGames = nullptr;
};
