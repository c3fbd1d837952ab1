// View6Layout: the race's layout and timings as data, in the order the scene is built: the
// track and what lies on it, the two puppies and their sensors, the jump button, the
// countdown, the jump hint, the result panel, then the moves of the race itself. Positions
// are design units (times the ratios) unless a row says "unscaled". Plain constants, read by
// View6; any thread.
#pragma once

#include "engine/base/Vec2.h"

namespace View6Layout {

using pd::Vec2;

// --- The track ---------------------------------------------------------------------------

/// The track layer's place in the scene layer, unscaled: track x = t shows at scene x = t - 130
/// until the race starts.
inline constexpr Vec2 kTrackAt{-130, 0};

/// The meadow, twice, anchored at its bottom left; each copy is 4096 units long.
inline constexpr const char* kBackgroundPicture = "V6BG.png";
inline constexpr Vec2 kBackgrounds[] = {
    {0, 0},     // track x 0..4096
    {4096, 0},  // track x 4096..8192, past the finish line
};

/// A picture on the ground or above the track.
struct TrackPictureRow {
    const char* name;
    const char* picture;
    Vec2 position;
};
inline constexpr TrackPictureRow kStartLine{"startLine", "V5Start.png", {288, 273}};       // across both lanes
inline constexpr TrackPictureRow kFinishLine{"finishLine", "V6End.png", {7933, 273}};      // what the sensors race to
inline constexpr TrackPictureRow kStartBanner{"startBanner", "V6StartB.png", {288, 560}};  // over the start line
inline constexpr TrackPictureRow kFinishBanner{"finishBanner", "V6FinishB.png", {7910, 560}};

/// Obstacle number k: where its stone and its stick lie. Odd stones and even sticks are in the
/// lower lane (the player's), even stones and odd sticks in the upper lane (the rival's).
struct ObstacleRow {
    Vec2 stone;
    Vec2 stick;
};
inline constexpr ObstacleRow kObstacleRows[] = {
    {},                          // numbers start at 1
    {{719, 163}, {893, 408}},    // 1: lower stone, upper stick
    {{1742, 382}, {1423, 210}},  // 2: upper stone, lower stick
    {{2055, 163}, {2540, 408}},  // 3: lower stone, upper stick
    {{3169, 382}, {3247, 210}},  // 4: upper stone, lower stick
    {{4815, 163}, {4989, 408}},  // 5: lower stone, upper stick
    {{5838, 382}, {5519, 210}},  // 6: upper stone, lower stick
    {{6151, 163}, {6636, 408}},  // 7: lower stone, upper stick
    {{7265, 382}, {7343, 210}},  // 8: upper stone, lower stick
};
inline constexpr Vec2 kObstacleMadeAt{10, 10};  // unscaled; each is then moved to its row
inline constexpr float kObstacleScale = 0.7f;   // times the ratios

// --- The puppies and their sensors ---------------------------------------------------------

inline constexpr float kPuppyScale = 0.6f;    // times the ratios
inline constexpr float kPlayerX = 125;        // scene x = 125 × SCALE_RATIO_X - 130
inline constexpr float kPlayerShiftX = -130;  // unscaled: the track's own offset
inline constexpr float kPlayerY = 135;
inline constexpr int kPlayerZ = 1;
inline constexpr Vec2 kRivalAt{144, 345};                   // on the track, in the upper lane
inline constexpr float kRivalDoubleWaitY = 11000000;        // unscaled: far above the screen until needed
inline constexpr Vec2 kRivalDoubleAway{1000000, 11000000};  // unscaled: where it waits after a trip

inline constexpr Vec2 kPlayerSensorAt{220, 212};  // at the player's chin, lower lane
inline constexpr Vec2 kRivalSensorAt{240, 411};   // 20 units ahead, upper lane
inline constexpr int kSensorZ = -100;             // behind the meadow, never seen

// --- Buttons, countdown, hint --------------------------------------------------------------

inline constexpr float kJumpButtonX = 945;  // times SCALE_RATIO_X, plus kShiftX
inline constexpr float kJumpButtonY = 56;
inline constexpr float kShiftX = 130;  // unscaled shift of the right-hand column
inline constexpr int kJumpButtonZ = 1;
inline constexpr Vec2 kCountAt{512, 384};  // the numbers and the start sign, mid-screen
inline constexpr float kJumpHintX = 830;   // times SCALE_RATIO_X, plus kShiftX
inline constexpr float kJumpHintY = 230;
inline constexpr Vec2 kHomeButton{960, 690};  // plus kShiftX; made 100 units left, then moved
inline constexpr int kButtonZ = 10;

// --- The result ----------------------------------------------------------------------------

inline constexpr Vec2 kShadeAt{512, 384};
inline constexpr float kShadeScale = 1.3f;  // covers the squeezed screen
inline constexpr Vec2 kPanelAt{512, 384};
inline constexpr int kResultZ = 9;  // the shade, then the panel above it
/// The panel's children, unscaled, in the panel's own space.
struct PanelRow {
    const char* name;
    const char* picture;
    Vec2 position;
};
inline constexpr PanelRow kPanelChildren[] = {
    {"resultText", "V6YWon.png", {185, 250}},         // "won" or "lost", across the top
    {"rematchButton", "refresh.png", {180, 80}},      // race again, in the middle
    {"panelHomeButton", "level.png", {65, 80}},       // to the level map, left
    {"panelNextButton", "nextlevel.png", {300, 80}},  // to the level map too, right
};
inline constexpr Vec2 kWinSparkleAt{512, 384};
inline constexpr int kWinSparkleZ = 15;
inline constexpr int kLayerTag = 1000;

// --- Timings (seconds) and moves -----------------------------------------------------------

inline constexpr float kCountdownAfter = 5.5f;  // from creation; the jump hint is gone by then
inline constexpr int kCountPasses = 3;          // 1, 2, 3, then the start sign
inline constexpr float kCountGrow = 0.5f;
inline constexpr float kCountFade = 0.2f;
inline constexpr float kCountFadeIn = 0.1f;
inline constexpr float kStartSignScale = 0.8f;  // times the ratios
inline constexpr float kStartAfterSign = 0.71f;

/// The jump hint's bubble: in, a read, out.
struct HintTiming {
    float wait, grow, stay, shrink;
};
inline constexpr HintTiming kJumpHint{1.0f, 0.7f, 3.0f, 0.8f};

inline constexpr float kRunSeconds = 40.0f;
inline constexpr float kRunLength = 7168;  // times SCALE_RATIO_X, minus kRunShort
inline constexpr float kRunShort = 260;    // unscaled
inline constexpr float kFinishSeconds = 10.0f;
inline constexpr float kFinishLength = 1024;  // times SCALE_RATIO_X, plus kFinishExtra
inline constexpr float kFinishExtra = 260;    // unscaled

/// A jump's arc, the same for both puppies and their sensors: a crouch, the rise, the float at
/// the top, the drop. Heights times SCALE_RATIO_Y.
struct JumpArc {
    float crouch, rise, top, fall, height;
};
inline constexpr JumpArc kJumpArc{0.1f, 0.2f, 0.7f, 0.4f, 100};

/// The jump button's press: to 0.9 of its size and back, each way in this time.
inline constexpr float kJumpPress = 0.2f;
inline constexpr float kJumpPressScale = 0.9f;

/// A tripped-over obstacle blinks, then is hidden.
inline constexpr float kTripBlink = 1.0f;
inline constexpr int kTripBlinks = 2;

inline constexpr float kShadeFade = 0.7f;
inline constexpr float kPanelGrow = 0.7f;
inline constexpr float kResultCheer = 0.5f;  // from the panel to the cheer or the sad sound
inline constexpr float kRematchFade = 1.0f;
inline constexpr float kLevelMapFade = 0.5f;

}  // namespace View6Layout
