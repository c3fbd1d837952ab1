// View5Layout: the photo studio's layout as data, in the order it is built: the backdrop, the
// camera, the shade, the photo frame with its two buttons and the flash, then the puppy, the
// column of background buttons and the request bubble; after them the timings of a pick and of
// a picture. Design units unless a row says otherwise. Plain constants, read by View5; any thread.
#pragma once

#include "engine/base/Vec2.h"

namespace View5Layout {

using pd::Vec2;

inline constexpr int kBackgrounds = 4;  // backdrops 1..4, one button and one bubble each

/// The backdrop behind the puppy: "V5BG_0.png" until the first right pick.
inline constexpr const char* kFirstBackdrop = "V5BG_0.png";
inline constexpr Vec2 kBackdropPosition{512, 384};

/// How a studio sprite's position is read.
enum class Place {
    Design,         // times SCALE_RATIO_X and SCALE_RATIO_Y
    Column,         // x times SCALE_RATIO_X plus shiftX (unscaled), y times SCALE_RATIO_Y
    VisibleCentre,  // the middle of the visible area, unscaled
    Unscaled,       // as it stands, in the parent's space
};
/// Which member a studio row builds.
enum class Part { Camera, Shade, Frame, Close, Share, Flash };

/// A sprite of the studio built through Gen (scale mode 1 uniform, 2 by the axis ratios), on
/// the layer or, for the frame's buttons, on the photo frame.
struct StudioRow {
    Part part;
    const char* name;
    const char* picture;
    int scaleMode;
    Place place;
    Vec2 position;
    float shiftX;
    int z;
    bool onFrame;
};
// clang-format off
inline constexpr StudioRow kStudio[] = {
    {Part::Camera, "cameraButton", "camera.png", 1, Place::Column, {120, 690}, -130, 8, false},  // top left, hidden until a right pick
    {Part::Shade, "photoShade", "backbglandscape.png", 2, Place::VisibleCentre, {}, 0, 99, false},  // dims the scene behind the photo
    {Part::Frame, "photoFrame", "frame.png", 2, Place::Unscaled, {100000, 100000}, 0, 101, false},  // out of view until a picture
    {Part::Close, "closeButton", "closed.png", 2, Place::Unscaled, {1285, 750}, 0, 0, true},     // the frame's top right corner
    {Part::Share, "shareButton", "share.png", 2, Place::Unscaled, {655, 15}, 0, 0, true},        // the middle of the frame's foot
    {Part::Flash, "flash", "flash.png", 2, Place::VisibleCentre, {}, 0, 150, false},             // over everything, clear until a picture
};
// clang-format on
inline constexpr float kShadeScale = 1.3f;   // the shade still covers the squeezed screen
inline constexpr float kCameraPulse = 1.1f;  // times SCALE_RATIO, 0.5 s up and 0.5 s back

/// The dressed puppy, in front of the backdrop.
inline constexpr Vec2 kPuppyPosition{525, 50};

/// The background buttons: made in the middle, then moved to a column at the left edge.
inline constexpr Vec2 kButtonsMadeAt{512, 384};
inline constexpr float kButtonColumnX = 90;         // times SCALE_RATIO_X, plus the shift
inline constexpr float kButtonColumnShiftX = -130;  // unscaled
inline constexpr float kButtonY[kBackgrounds + 1] = {
    0,    // numbers start at 1
    70,   // 1 at the bottom
    190,  // 2
    310,  // 3
    430,  // 4 at the top
};
inline constexpr float kButtonsAway = 200;  // times SCALE_RATIO_X: how far the column slides out of view

/// The request bubble beside the puppy's head, grown from nothing.
inline constexpr Vec2 kBubblePosition{600, 500};

// Timings, seconds.
inline constexpr float kFirstRequestWait = 1.0f;  // from creation until the first bubble grows
inline constexpr float kBubbleGrow = 0.7f;
inline constexpr float kBubbleShrink = 0.5f;
inline constexpr float kPickRearm = 1.0f;  // AllTouchSet after a pick, right or wrong
inline constexpr float kVoiceWait = 0.3f;  // the voice line after a right pick
inline constexpr float kButtonsLeaveWait = 0.2f;
inline constexpr float kButtonsSlide = 0.5f;
inline constexpr float kMoodWait = 1.0f;        // "Happy_EB" or "Think" after the pick's reaction
inline constexpr float kNextRevealWait = 1.0f;  // the next button after the first right pick

/// The camera: a target of 1310 × 768 pixels, as wide as the backdrop under the squeeze.
inline constexpr int kCaptureWidth = 1310;
inline constexpr int kCaptureHeight = 768;
inline constexpr int kFlashOpacity = 250;
inline constexpr float kFlashHold = 0.3f;
inline constexpr float kFlashFade = 0.2f;
inline constexpr float kFrameWait = 0.5f;        // from the capture until the picture shows
inline constexpr int kPhotoZ = 100;              // between the shade (99) and the frame (101)
inline constexpr Vec2 kPhotoCentre{512, 384};    // unscaled: the photo and its frame
inline constexpr float kPhotoStartScale = 1.2f;  // grows in from here, bouncing to kPhotoScale
inline constexpr float kPhotoScale = 0.8f;
inline constexpr float kPhotoGrow = 0.5f;
inline constexpr float kPhotoShrink = 0.5f;
inline constexpr float kCloseWait = 0.5f;  // camera back, next request, buttons back
inline constexpr float kButtonsReturn = 0.5f;

inline constexpr int kLayerTag = 1000;

}  // namespace View5Layout
