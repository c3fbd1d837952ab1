// lodingscreen_Landscape_Vellmoor: the splash loading screen every launch starts with. Its bar
// crawls until the advertising SDK has an interstitial ready, then runs to 100 %; at the end it
// asks the host for the app-open advert, updates the rating state and hands over to the title
// screen. Owned by its scene (the director's); game thread only.
#pragma once

#include "engine/scene/Layer.h"

namespace pd {
class Label;
class ProgressTimer;
class Scene;
class Sprite;
class Touch;
}  // namespace pd

class FrontEndKit;

class lodingscreen_Landscape_Vellmoor : public pd::Layer {
public:
    /// Seconds between filling ticks before and after an interstitial is ready.
    static constexpr float kSlowTick = 0.6f;
    static constexpr float kFastTick = 0.05f;
    /// Seconds between the checks for a ready interstitial.
    static constexpr float kAdCheck = 1.0f;

    static pd::Scene* createScene();
    static lodingscreen_Landscape_Vellmoor* create();
    /// Has the splash's pictures decoded ahead (before the host's GL context is made).
    static void preloadPictures();
    const char* getClassName() const override { return "lodingscreen_Landscape_Vellmoor"; }

    bool init() override;

    /// Starts the slow filling and the interstitial checks (2.5 s after the splash appears).
    void progressbar_fill_start();
    /// One filling tick: one more percent; at 100 the splash ends.
    void progress_done(float dt);
    /// Switches to fast filling once the SDK has an interstitial ready.
    void AdLoad(float dt);

    int getFilledCount() const { return filledCount; }

protected:
    friend class ScreenKit;
    lodingscreen_Landscape_Vellmoor() = default;

private:
    void finishLoading();
    void onTouchBegan(pd::Touch* touch);
    void onKeyReleased(int keyCode);

    int filledCount = 0;  // filling ticks so far, the percentage shown
    float ratioX = 0.0f;  // visible width / 1024
    float ratioY = 0.0f;  // visible height / 768
    pd::Sprite* background = nullptr;
    pd::Sprite* timerNode = nullptr;
    pd::Sprite* barBack = nullptr;
    pd::ProgressTimer* bar = nullptr;
    pd::Label* numberLabel = nullptr;
    pd::Label* percentLabel = nullptr;
    pd::Sprite* loadingText = nullptr;
};
