// TowelViewLayout: the towel-drying scene's layout as data, in the order it is built: the
// bathroom, the probe that follows the towel, the full tub with its toy, the puppy, the towel
// and the shower, the carried towel and the thirteen drops with their loops. Design units
// unless a row says otherwise. Plain constants, read by TowelView; any thread.
#pragma once

#include "engine/base/Vec2.h"

namespace TowelViewLayout {

using pd::Vec2;

inline constexpr Vec2 kBackground{512, 384};            // the tiled bathroom, full screen
inline constexpr Vec2 kToolProbeStart{511112, 384111};  // far away until the towel is held
inline constexpr float kToolProbeScale = 0.5f;          // times (SCALE_RATIO_X + SCALE_RATIO_Y)
inline constexpr int kToolProbeZ = 200;

/// A picture of the bathtub on the layer, with its child at the tub's middle (the water).
struct TubRow {
    const char* name;
    const char* picture;
    Vec2 position;
    const char* waterName;
    const char* waterPicture;
    int waterZ;  // the front water draws behind the tub's front rim
};
inline constexpr TubRow kTubBack{"tubBack", "V3BTB.png", {512, 215}, "tubWaterBack", "V3BTWater_1.png", 0};
inline constexpr TubRow kTubFront{"tubFront", "V3BTF.png", {512, 215}, "tubWaterFront", "V3BTWater_2.png", -1};
inline constexpr Vec2 kTapInTub{625, 286};  // in the back of the tub's own unscaled space

/// The bath's toy (V3Toy_<ToyNo>.png), drifting 10 units (times SCALE_RATIO_X) right in 3 s and
/// back, while it rocks 5 degrees one way, rests and rocks back, one second each.
inline constexpr Vec2 kToyPosition{750, 300};
inline constexpr float kToyDrift = 10.0f;
inline constexpr float kToyDriftSeconds = 3.0f;
inline constexpr float kToyRock = 5.0f;
inline constexpr float kToyRockSeconds = 1.0f;

/// The wet puppy sitting in the water.
inline constexpr Vec2 kPuppyPosition{500, 20};
inline constexpr float kPuppyScale = 0.5f;  // times SCALE_RATIO_X and SCALE_RATIO_Y

/// The towel hangs on the right: design x and y times the ratios, plus these unscaled units.
inline constexpr Vec2 kTowelDesign{932, 489};
inline constexpr Vec2 kTowelShift{115, 50};
inline constexpr Vec2 kShowerPosition{117, 611};  // on the wall, hung from near its top
inline constexpr Vec2 kShowerAnchor{0.5f, 0.1f};

inline constexpr Vec2 kDragSpriteStart{73115, 151115};  // outside the visible area until used
inline constexpr int kDragSpriteZ = 10;
inline constexpr float kTowelBackSeconds = 0.7f;  // the towel flies back to its place

/// Where the towel hint points: the puppy's wet back.
inline constexpr Vec2 kHintTarget{525, 185};

/// One water drop running down the fur: from `start` its first fall, then again and again from
/// `reset`; each fall moves to `fallTo` in kDropFallSeconds while it fades out, then it rests
/// `wait` seconds and jumps back, at full opacity at once.
struct DropRow {
    Vec2 start;
    Vec2 fallTo;
    float wait;
    Vec2 reset;
};
inline constexpr Vec2 kDropsMadeAt{932, 489};  // made here, then moved to their starts
inline constexpr float kDropFallSeconds = 1.5f;
inline constexpr DropRow kDropRows[] = {
    {{457, 210}, {457, 190}, 0.5f, {457, 210}},  //  1 on the chest, left
    {{514, 170}, {514, 150}, 0.8f, {514, 170}},  //  2 on the belly
    {{470, 130}, {470, 110}, 1.5f, {470, 130}},  //  3 on the left front leg
    {{595, 115}, {595, 100}, 2.0f, {595, 120}},  //  4 on the right hind leg
    {{550, 125}, {550, 110}, 1.8f, {550, 125}},  //  5 on the right front leg
    {{542, 220}, {542, 200}, 1.3f, {542, 220}},  //  6 on the chest, right
    {{577, 170}, {577, 150}, 1.3f, {577, 170}},  //  7 on the right flank
    {{511, 395}, {511, 375}, 1.3f, {511, 395}},  //  8 on the forehead, under the home button
    {{447, 310}, {447, 290}, 1.3f, {447, 310}},  //  9 on the left cheek
    {{637, 130}, {635, 120}, 1.3f, {635, 140}},  // 10 by the tail
    {{585, 415}, {585, 400}, 1.3f, {585, 420}},  // 11 on the crown, right
    {{401, 415}, {400, 400}, 1.3f, {400, 420}},  // 12 on the crown, left
    {{496, 95}, {495, 80}, 1.3f, {495, 100}},    // 13 between the front paws
};

/// The celebration once the puppy is dry, and the next button's entrance after it.
inline constexpr float kDryCelebrationWait = 0.5f;  // seconds before the sparkle
inline constexpr Vec2 kDrySparkleAt{512, 384};
inline constexpr float kNextButtonWait = 1.0f;  // seconds before the next button moves in

}  // namespace TowelViewLayout
