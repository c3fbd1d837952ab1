// ActivitySettings: the few things in which one activity scene's frame differs from another's
// (first hint, home button, where the buttons and the back key lead, what is scaled to cover
// the screen). Each scene holds one constexpr row of it and hands it to ActivityScene; the
// frame's code reads it and is never copied. Plain data, usable from any thread.
#pragma once

#include "engine/base/Vec2.h"

namespace pd {
class Scene;
}

struct ActivitySettings {
    /// A first-hint delay that means "AllTouchSet is never scheduled by the frame".
    static constexpr float kNoFirstHint = -1.0f;
    /// The head-up column at the top right: the home button of most activities sits at
    /// kTopRight (design units) plus kColumnShiftX (unscaled), and the revealed next button
    /// stops at the same x below it.
    static constexpr pd::Vec2 kTopRight{960.0f, 690.0f};
    static constexpr float kColumnShiftX = 130.0f;

    /// What the home button does.
    enum class HomeAction {
        LeavePopup,         // LevelNo 1, a pulse, "tapbutton.mp3", the leave-level popup pushed
        TransitToLevelMap,  // "nextClick.mp3", locked and marked, LevelNo 1, the transit screen
                            // (pulsing first when homePulses is set)
    };
    /// Where the next button leads.
    enum class NextRoute {
        Transit,  // LevelNo = nextLevelNo, then the transit loading screen under a fade
        Direct,   // nextScene() at once, sliding in from the right; LevelNo unchanged
    };
    /// What the back key does.
    enum class BackKey {
        LeavePopup,  // the leave-level popup is pushed
        LevelMap,    // the level map replaces the scene under a 0.5 s fade
    };
    /// Which backgrounds are scaled by 1.3 so they still cover the squeezed screen.
    enum class Cover {
        Nothing,
        Background,        // the frame's `background`
        BackgroundLayers,  // every node the scene handed to addCoverLayer()
    };

    float firstHintDelay;   // seconds from creation to the first AllTouchSet, or kNoFirstHint
    pd::Vec2 homePosition;  // design units (plus homeShiftX); the next button shares its z
    int buttonZ;            // z of the home and the next button
    HomeAction homeAction;
    NextRoute next;
    int nextLevelNo;            // LevelNo the next button writes (Transit)
    pd::Scene* (*nextScene)();  // the scene the next button opens (Direct), else null
    float nextTransition;       // seconds of the fade (Transit) or of the slide (Direct)
    pd::Vec2 tappedNextTarget;  // design units the tapped next button moves to
    BackKey backKey;
    Cover cover;
    float homeShiftX = 0.0f;  // added to the home button's scaled x, not scaled by the ratios
    bool homePulses = false;  // TransitToLevelMap: the tapped home button pulses as Gen.PressButton
                              // does (LeavePopup always pulses)
};
