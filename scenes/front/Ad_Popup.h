// Ad_Popup: the leave-level popup, pushed over an activity that stays suspended beneath it.
// While it shows, every sound is paused and a rectangle banner is up. "Yes" leaves for the
// level map, "no" or the back key pops it and the activity runs on. Owned by its scene (the
// director's); game thread only.
#pragma once

#include "engine/scene/Layer.h"

namespace pd {
class Scene;
class Sprite;
class Touch;
}  // namespace pd

class FrontEndKit;

class Ad_Popup : public pd::Layer {
public:
    /// The background's opacity while no answer has been given, and after one.
    static constexpr int kUnanswered = 255;
    static constexpr int kAnswered = 254;

    static pd::Scene* createScene();
    static Ad_Popup* create();
    const char* getClassName() const override { return "Ad_Popup"; }

    bool init() override;

    bool isAnswered() const;

protected:
    friend class ScreenKit;
    Ad_Popup() = default;

private:
    void answerYes();
    void answerNo();
    void tapMoreGames();
    void onTouchBegan(pd::Touch* touch);
    void onKeyReleased(int keyCode);

    pd::Sprite* background = nullptr;  // its opacity is the one-shot answer marker
    pd::Sprite* overlay = nullptr;
    pd::Sprite* textPanel = nullptr;
    pd::Sprite* yesButton = nullptr;
    pd::Sprite* noButton = nullptr;
    pd::Sprite* moreGames = nullptr;
};
