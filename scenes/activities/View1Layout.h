// View1Layout: the room-tidying scene's layout as data, in the order it is built: the room
// and its clouds, the sensors, the puppy, the things with their places, the rubbish, stains
// and clothes, the bin, the basket, the mop and the bar, with the points its moves go to.
// Design units unless a row says otherwise. Plain constants, read by View1; any thread.
#pragma once

#include "engine/base/Vec2.h"

namespace View1Layout {

using pd::Vec2;

/// A full-screen picture of the room, or a cloud that drifts to `driftTo` and back to
/// `driftBack` in 10 s each with a 1 s rest, forever.
struct RoomRow {
    const char* name;
    const char* picture;
    Vec2 position;
    bool drifts;
    Vec2 driftTo;
    Vec2 driftBack;
};
inline constexpr RoomRow kRoom[] = {
    {"sky", "V1BGB1.png", {512, 384}, false, {}, {}},                      // the sky behind the window
    {"cloud1", "V1BGC1.png", {1100, 580}, true, {600, 635}, {1100, 600}},  // swings lower after its first trip
    {"cloud2", "V1BGC2.png", {1100, 640}, true, {680, 655}, {1100, 640}},  // the high cloud
    {"cloud3", "V1BGC3.png", {890, 580}, true, {625, 615}, {890, 580}},    // the small near cloud
    {"hills", "V1BGB2.png", {512, 384}, false, {}, {}},                    // the hills in the window
    {"backgroundRoom", "V1BG.png", {512, 384}, false, {}, {}},             // the room: wall, floor, bed, shelf
};

inline constexpr Vec2 kMopSensorStart{511112, 384111};  // far away until the mop is carried
inline constexpr Vec2 kBinZone{930, 260};               // over the bin's opening
inline constexpr Vec2 kBasketZone{200, 105};            // over the basket's opening
inline constexpr float kMopSensorScale = 0.3f;          // times the average ratio
inline constexpr float kDropZoneScale = 3.0f;           // times the average ratio
inline constexpr Vec2 kMopHead{75, 125};                // from the finger down-left to the mop's head

/// The puppy in its corner; this room's puppy is clean (every dirt slot hidden).
inline constexpr Vec2 kPuppyPosition{365, 190};
inline constexpr float kPuppyScale = 0.25f;

/// A thing to put away: as it lies on the floor, as it looks in its place, and as the finger
/// carries it (the look of the place, except the pillow, which keeps its own).
struct ThingRow {
    const char* floorPicture;
    Vec2 liesAt;
    const char* placePicture;
    Vec2 place;
    const char* carriedPicture;
};
inline constexpr ThingRow kThings[] = {
    {},                                                                         // numbers start at 1
    {"V1BallP.png", {155, 250}, "V1UBall.png", {153, 603}, "V1UBall.png"},      // 1 ball, onto the shelf
    {"V1CupP.png", {935, 370}, "V1UCup.png", {202, 629}, "V1UCup.png"},         // 2 cup, beside the ball
    {"V1UBook.png", {709, 377}, "V1BookP.png", {214, 493}, "V1BookP.png"},      // 3 book, into the shelf
    {"V1FrameP.png", {82, 287}, "V1FrameU.png", {341, 578}, "V1FrameU.png"},    // 4 picture frame, on its nail
    {"V1Pillow.png", {735, 155}, "V1PillowB.png", {430, 395}, "V1Pillow.png"},  // 5 pillow, onto the bed
};

inline constexpr Vec2 kDustPositions[] = {
    {},          // numbers start at 1
    {99, 233},   // 1 by the frame on the floor
    {744, 258},  // 2 in front of the bed
    {761, 413},  // 3 under the bed's foot
    {657, 211},  // 4 behind the pillow
    {837, 384},  // 5 at the bed's foot
    {817, 62},   // 6 lower right
    {516, 327},  // 7 under the bed
    {588, 130},  // 8 on the rug
    {363, 127},  // 9 by the puppy
};

inline constexpr Vec2 kDirtPositions[] = {
    {},          // numbers start at 1
    {468, 172},  // 1 on the rug
    {647, 63},   // 2 front right
    {242, 125},  // 3 left of the puppy
    {453, 52},   // 4 front middle
};

inline constexpr Vec2 kClothPositions[] = {
    {},          // numbers start at 1
    {648, 390},  // 1 on the bed
    {614, 312},  // 2 at the bedside
    {84, 364},   // 3 by the left wall
    {468, 380},  // 4 at the bed's head
    {784, 358},  // 5 at the bed's foot
    {583, 418},  // 6 on the blanket
    {193, 289},  // 7 under the shelf
    {539, 361},  // 8 under the blanket's edge
};

/// Where each cloth lies inside the basket, in the basket's own unscaled space.
inline constexpr Vec2 kBasketClothPositions[] = {
    {},         // numbers start at 1
    {63, 58},   // 1 low left
    {102, 59},  // 2 low middle
    {113, 61},  // 3 low middle
    {131, 73},  // 4 right
    {81, 69},   // 5 left
    {107, 83},  // 6 top middle
    {131, 86},  // 7 top right
    {71, 90},   // 8 top left
};

inline constexpr Vec2 kBinStart{1250, 175};  // beyond the right edge until the bin slides in
inline constexpr Vec2 kBinPlace{930, 175};
inline constexpr Vec2 kBinGone{1300, 175};
inline constexpr Vec2 kBasketStart{-250, 80};  // beyond the left edge until the rubbish is done
inline constexpr Vec2 kBasketPlace{200, 80};
inline constexpr Vec2 kBasketGone{-250, 100};
inline constexpr Vec2 kMopStart{1300, 275};  // beyond the right edge until the things are put away
inline constexpr Vec2 kMopPlace{850, 275};
inline constexpr Vec2 kBarUp{620, 850};  // above the top edge
inline constexpr Vec2 kBarPlace{620, 600};
inline constexpr Vec2 kBarInHolder{161, 43};  // in the holder's own space
inline constexpr Vec2 kDragSpriteStart{73115, 151115};

inline constexpr Vec2 kBinFallStart{930, 330};  // the rubbish falls from here into the bin
inline constexpr float kBinFall = -200.0f;
inline constexpr float kBinFallShrink = 0.5f;  // times SCALE_RATIO, as it vanishes into the bin
inline constexpr Vec2 kBasketFallStart{200, 230};
inline constexpr float kBasketFall = -170.0f;
inline constexpr float kBasketFallShrink = 0.0f;  // none: a cloth keeps its size on the way in

inline constexpr int kCarriedZ = 10;  // the carried thing above everything on the floor
inline constexpr int kInsideZ = 1;    // between a container's back (z 0) and its front (z 2)
inline constexpr int kFrontZ = 2;
inline constexpr int kBarZ = 5;
inline constexpr int kSensorZ = 200;
inline constexpr int kShadowZ = -1;
inline constexpr int kLayerTag = 1000;

/// Success steps of the bar per stage, in percent (the last success of a stage sets 100).
inline constexpr double kBarStep[] = {11.12, 12.5, 20.0, 25.0};

}  // namespace View1Layout
