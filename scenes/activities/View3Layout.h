// View3Layout: the bath scene's layout as data, in the order it is built: the tub and its tap,
// the puppy, the swimming toy, the tray with its toys and tools, the dish, the hit zones over
// the hair balls, leaves, claws and bubbles, and the points the hints and the tools go to.
// Design units unless a row says otherwise. Plain constants, read by View3 and its tools; any
// thread.
#pragma once

#include "engine/base/Vec2.h"
#include "scenes/activities/ActivitySettings.h"

namespace View3Layout {

using pd::Vec2;

// --- The tub, the puppy and the swimming toy ----------------------------------------------
inline constexpr Vec2 kBackground{512, 384};
inline constexpr Vec2 kToolProbeStart{511112, 384111};  // far away until a tool is held
inline constexpr Vec2 kTub{512, 215};                   // back and front share the place
inline constexpr Vec2 kTapInTub{625, 286};              // in the tub back's own unscaled space
inline constexpr Vec2 kPuppyPosition{475, 200};
inline constexpr float kPuppyScale = 0.5f;  // times the axis ratios
inline constexpr Vec2 kFloatingToy{750, 300};
inline constexpr float kToyDrift = 10.0f;  // times SCALE_RATIO_X, each way in kToyDriftSeconds
inline constexpr float kToyDriftSeconds = 3.0f;
inline constexpr float kToyRock = 5.0f;  // degrees, each way (and the rest) in kToyRockSeconds
inline constexpr float kToyRockSeconds = 1.0f;
inline constexpr Vec2 kTeethDirt{465, 450};     // over the puppy's mouth
inline constexpr float kTeethDirtScale = 0.8f;  // not scaled by the ratios
inline constexpr Vec2 kPanel{512, 70};
inline constexpr float kTrayDrop = 200.0f;  // times SCALE_RATIO_Y: the tray waits this far down

// --- The tray toys ----------------------------------------------------------------------------
inline constexpr Vec2 kToyStart{1112, 70};  // where each is made before it goes to its place

/// A toy on the tray: its place, and the y of its shadow in the toy's own space (centred under
/// the toy, at the height where that toy's picture ends).
struct ToyRow {
    Vec2 place;
    float shadowY;
};
inline constexpr ToyRow kTrayToys[] = {
    {{86, 102}, 5},    // toy 1
    {{235, 89}, 20},   // toy 2
    {{407, 87}, 20},   // toy 3
    {{581, 101}, 10},  // toy 4
    {{736, 107}, 10},  // toy 5
    {{904, 99}, 20},   // toy 6
};

inline constexpr Vec2 kDragSpriteStart{73115, 151115};

// --- The tools --------------------------------------------------------------------------------
inline constexpr Vec2 kToolStart{1111112, 7011};  // made empty far away, then given a picture

/// A tool on the tray or on the wall: its picture, its place (design units plus an unscaled
/// shift), the anchor of its picture and what the finger carries while it is held ("" for the
/// shower, which is carried itself, and the towel, which is another scene's).
struct ToolRow {
    const char* name;
    const char* picture;
    Vec2 place;
    Vec2 shift;
    Vec2 anchor;
    const char* heldPicture;
    bool onTray;  // lowered with the tray at creation and raised with it after the toy
};
enum Tool { kTweezers, kToothbrush, kCutter, kSoap, kTowel, kShower, kToolCount };
inline constexpr ToolRow kTools[] = {
    {"tweezers", "V3PlukS.png", {140, 119}, {0, 0}, {0.5f, 0.5f}, "V3PlukUse_0.png", true},  // empty tweezers
    {"toothbrush", "V3BrushP.png", {370, 75}, {0, 0}, {0.5f, 0.5f}, "V3BrushU.png", true},   // the brush
    {"cutter", "V3CutterP.png", {655, 100}, {0, 0}, {0.5f, 0.5f}, "V3Cut1.png", true},       // claw cutter, open
    {"soap", "V3SoapP.png", {880, 70}, {0, 0}, {0.5f, 0.5f}, "V3Soap.png", true},            // soap bar
    {"towel", "V3TowelP.png", {932, 489}, {115, 50}, {0.5f, 0.5f}, "", false},               // on its hook
    {"shower", "V3Shower.png", {117, 611}, {0, 0}, {0.5f, 0.1f}, "", false},                 // head on the wall
};

// --- The dish ---------------------------------------------------------------------------------
inline constexpr Vec2 kPlateStart{1250, 200};  // x times SCALE_RATIO_X plus kShiftX: beyond the right edge
inline constexpr Vec2 kPlateItem{100, 45};     // in the dish's own space
inline constexpr Vec2 kPlateSpot{860, 185};    // x times SCALE_RATIO_X plus kShiftX: where the dish stops
inline constexpr float kShiftX = ActivitySettings::kColumnShiftX;  // the column of the head-up buttons, unscaled
inline constexpr float kPlateSlide = 300.0f;                       // times SCALE_RATIO_X, in 0.3 s

// --- What is plucked, brushed and clipped -----------------------------------------------------
inline constexpr Vec2 kLeafTargets[] = {
    {537, 598},  // leaf 1, on top of the head
    {381, 592},  // leaf 2, by the left ear
    {534, 411},  // leaf 3, on the back
};
inline constexpr Vec2 kHairBallTargets[] = {
    {443, 600},  // hair ball 1, on the head
    {399, 477},  // hair ball 2, by the cheek
    {482, 387},  // hair ball 3, on the back
    {578, 351},  // hair ball 4, on the flank
};
/// The puppy's slot of each item, which goes to alpha 0 as it is plucked.
inline constexpr const char* kHairBallSlots[] = {"hair-ball", "hair-ball2", "hair-ball3", "hair-ball4"};
inline constexpr const char* kLeafSlots[] = {"leaf", "leaf2", "leaf3"};
inline constexpr const char* kTeethSlot = "teeth  dirt";
/// What the foam covers: gone once every bubble has grown.
inline constexpr const char* kFurDirtSlots[] = {"dirt1", "dirt2", "dirt3", "dirt4", "dirt5", "dust"};

/// The two front paws; each carries four long claws drawn as whole-paw pictures.
inline constexpr Vec2 kPaws[] = {
    {512, 318},  // paw A
    {409, 318},  // paw B
};
inline constexpr float kNailSpotScale = 0.5f;  // times SCALE_RATIO

/// A claw: its hit zone, and where the cutter goes to clip it (and whether the puppy barks).
struct ClawRow {
    Vec2 spot;
    Vec2 cutAt;
    bool barks;
};
inline constexpr ClawRow kClawsA[] = {
    {{547, 327}, {608, 375}, false},  // claw A1
    {{528, 349}, {583, 397}, false},  // claw A2
    {{501, 351}, {555, 400}, false},  // claw A3
    {{477, 326}, {535, 375}, true},   // claw A4
};
inline constexpr ClawRow kClawsB[] = {
    {{446, 323}, {500, 377}, false},  // claw B1
    {{423, 349}, {479, 396}, true},   // claw B2
    {{397, 352}, {452, 396}, false},  // claw B3
    {{373, 325}, {431, 371}, false},  // claw B4
};

// --- The lather -------------------------------------------------------------------------------
inline constexpr Vec2 kBubbleStart{950, 7011};
inline constexpr Vec2 kBubblePlaces[] = {
    {355, 499}, {349, 543}, {349, 576}, {377, 600}, {411, 602},  // 1-5: round the left of the head
    {459, 596}, {515, 593}, {556, 594}, {585, 574}, {586, 535},  // 6-10: over the top of the head
    {578, 492}, {472, 551}, {401, 462}, {465, 497}, {524, 470},  // 11-15: the face and chin
    {511, 411}, {436, 403}, {486, 380}, {535, 364}, {574, 337},  // 16-20: the chest and back
    {618, 306}, {656, 325}, {569, 313}, {431, 355}, {395, 313},  // 21-25: the flank, low on the front
    {447, 311}, {478, 334}, {501, 313}, {543, 316}, {661, 313},  // 26-30: along the water line
};
inline constexpr float kBubbleGrow = 1.1f;    // times SCALE_RATIO, the top of the pulse
inline constexpr float kBubbleWobble = 5.0f;  // degrees

// --- Tools at work ----------------------------------------------------------------------------
/// The working end of each tool from the finger, times the axis ratios.
inline constexpr Vec2 kTweezersTip{-30, -30};
inline constexpr Vec2 kBrushHead{70, 0};
inline constexpr Vec2 kCutterJaws{-55, -40};
inline constexpr Vec2 kShowerHead{0, -10};
inline constexpr float kShowerLowest = 300.0f;  // times SCALE_RATIO_Y: the shower stays above the rim
inline constexpr Vec2 kShowerSpray{65, 10};     // in the shower's own space, at its head
inline constexpr Vec2 kTapWater{10, 155};       // in the tap's own space, at its mouth
inline constexpr double kBrushStep = 0.01;      // of the teeth dirt's alpha per move over them

// --- Hints ------------------------------------------------------------------------------------
inline constexpr Vec2 kTapHint{800, 365};
inline constexpr Vec2 kToyHintFrom{505, 100};
inline constexpr Vec2 kClawHint{465, 300};
inline constexpr Vec2 kPuppyHint{485, 395};  // soap and shower

// --- Rewards ----------------------------------------------------------------------------------
inline constexpr Vec2 kToySparkle{745, 300};
inline constexpr Vec2 kGroomSparkle{465, 405};

// --- Drawing order ----------------------------------------------------------------------------
inline constexpr int kProbeZ = 200;
inline constexpr int kShadowZ = -1;  // under its parent
inline constexpr int kTeethZ = 5;
inline constexpr int kCarriedZ = 10;
inline constexpr int kDishZ = 5;
inline constexpr int kNailSpotZ = 5;
inline constexpr int kFoamZ = 9;
inline constexpr int kShowerHeldZ = 9;

}  // namespace View3Layout
