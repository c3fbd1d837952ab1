// View2Layout: the feeding scene's layout and timings as data, in the order it is built: the
// kitchen, the mouth zone, the puppy, the thought bubble, the basket and the plate, the five
// foods with what each does when it reaches the mouth, the milk being poured and the carried
// sprite, then the points the pours go to. Design units unless a row says otherwise. Plain
// constants, read by View2; any thread.
#pragma once

#include "engine/base/Vec2.h"

namespace View2Layout {

using pd::Vec2;

inline constexpr Vec2 kBackground{512, 384};     // the kitchen, later scaled by 1.3 to cover the squeeze
inline constexpr Vec2 kMouthZone{490, 275};      // the invisible zone over the puppy's mouth
inline constexpr float kMouthZoneScale = 3.0f;   // times the average ratio
inline constexpr Vec2 kPuppyPosition{520, 110};  // the puppy sits in the middle, behind its bowl
inline constexpr Vec2 kThoughtBubble{675, 570};  // above the puppy's head, the trail towards it

/// Added to the left-hand decorations' and foods' scaled x, not scaled by the ratios: under
/// the 0.8 squeeze these x show just inside the left edge.
inline constexpr float kLeftShiftX = -130.0f;

/// A picture on the left of the kitchen: x times SCALE_RATIO_X plus kLeftShiftX.
struct DecorationRow {
    const char* picture;
    Vec2 position;
};
inline constexpr DecorationRow kDecorations[] = {
    {"V2BaskB.png", {125, 275}},  // the basket on the shelf: the bag, the milk and the bone
    {"V2Plate.png", {115, 100}},  // the plate on the counter: the chicken and the meat
};

/// How a food gets from the finger into the puppy.
enum class Carried {
    ToMouth,  // flies into the mouth and is eaten
    Milk,     // the carton tips over the bowl and the milk pours in its frame animation
    Bag,      // the bag tips over the bowl and kibble falls out of its corner
};

/// One food: where it lies (x times SCALE_RATIO_X plus kLeftShiftX), how the puppy answers
/// when it reaches the mouth, and its three timings in seconds from the drop: the sparkle at
/// the bowl (t1), the eating sound's end (t2) and the next wish (t3).
struct FoodRow {
    const char* name;
    Vec2 position;
    const char* bark;
    Carried carried;
    const char* idleAnimation;
    const char* eatingAnimation;  // played once
    const char* eatingSound;      // looping until t2
    float t1;
    float t2;
    float t3;
};
// clang-format off
inline constexpr FoodRow kFoodRows[] = {
    {},  // numbers start at 1
    {"bone", {127, 262}, "DogBark_1.mp3", Carried::ToMouth, "Food_Idle_Bone", "Food_Eating_Bone", "EatSound.mp3",
     0.5f, 4.5f, 5.0f},  // 1 across the basket's front, drawn over everything
    {"chicken", {142, 160}, "DogBark_3.mp3", Carried::ToMouth, "Food_Idle_Chicken", "Food_Eating_Chicken",
     "EatSound.mp3", 0.5f, 4.5f, 5.0f},  // 2 leaning on the plate, behind the meat
    {"meat", {113, 99}, "DogBark_2.mp3", Carried::ToMouth, "Food_Idle_Meet", "Food_Eating_Meet", "EatSound.mp3",
     0.5f, 4.5f, 5.0f},  // 3 on the plate, in front
    {"milk", {171, 328}, "DogBark_3.mp3", Carried::Milk, "Food_Idle_milk", "Food_Eating_Milk", "DrinkMilkS.mp3",
     1.5f, 5.0f, 5.5f},  // 4 standing in the basket, right
    {"food", {96, 354}, "DogBark_1.mp3", Carried::Bag, "Food_Idle_Food", "Food_Eating_Food", "EatSound.mp3", 1.5f,
     5.0f, 5.5f},  // 5 the bag, standing in the basket, left
};
// clang-format on
/// The foods are made from the last to the first, so the bone is drawn on top.
inline constexpr int kFoodBuildOrder[] = {5, 4, 3, 2, 1};

// The milk being poured: the turned carton with the stream frames as its child.
inline constexpr Vec2 kMilkPour{540, 390};
inline constexpr const char* kMilkStreamFrames[] = {"V2MAnim_1.png", "V2MAnim_2.png", "V2MAnim_3.png"};
inline constexpr float kMilkStreamFrameSeconds = 0.1f;

inline constexpr Vec2 kDragSpriteStart{73115, 151115};  // outside the visible area until a food is picked
inline constexpr int kCarriedZ = 10;                    // the carried food above everything but the sensors
inline constexpr int kMouthZoneZ = 200;

// What the carried food does at the mouth (design units, seconds, degrees clockwise).
inline constexpr Vec2 kIntoMouth{495, 300};  // bone, chicken and meat fly here
inline constexpr float kIntoMouthSeconds = 0.5f;
inline constexpr float kChewDelay = 0.7f;     // from the food's disappearance to the eating
inline constexpr Vec2 kMilkTipped{540, 425};  // the carton tips here, then hides behind the pour
inline constexpr Vec2 kBagTipped{560, 425};   // the bag tips here and pours where it is
inline constexpr float kTipAngle = -45.0f;    // counter-clockwise: the opening goes down-left
inline constexpr float kTipSeconds = 0.5f;
inline constexpr float kPourSeconds = 1.0f;    // how long the tipped food stays tipped
inline constexpr Vec2 kPouredAway{1240, 425};  // the empty food leaves off the right edge
inline constexpr float kMilkPourDelay = 0.5f;  // the pour picture waits for the carton to tip
inline constexpr float kBagIdleDelay = 1.5f;   // the puppy watches the kibble fall, then waits

/// The kibble stream, in the bag picture's own space: its open corner, turned back upright.
inline constexpr Vec2 kKibbleAt{10, 140};
inline constexpr float kKibbleRotation = 45.0f;
inline constexpr float kKibbleSeconds = 0.9f;

inline constexpr Vec2 kBowlSparkle{490, 270};    // the sparkle over the bowl, t1 after the drop
inline constexpr Vec2 kFullSparkle{512, 384};    // the full-screen sparkle after the fifth food
inline constexpr float kNextButtonDelay = 5.5f;  // from the fifth drop to the next button's slide

inline constexpr float kBubbleSeconds = 0.7f;  // the bubble grows (back-out) and shrinks (back-in)
inline constexpr float kReturnSeconds = 0.7f;  // a food let go away from the mouth flies back
inline constexpr int kLayerTag = 1000;

}  // namespace View2Layout
