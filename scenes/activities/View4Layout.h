// View4Layout: the dress-up scene's layout as data, in the order it is built: the garden and its
// idle motions, the two sliding panels with their arrows, category and item buttons, the carpet
// and the puppy, the video popup, then what each wardrobe category does when an item is chosen.
// Design units (times the ratios) unless a row says otherwise. Plain constants, read by View4;
// any thread.
#pragma once

#include "engine/base/Vec2.h"

namespace View4Layout {

using pd::Vec2;

/// How a picture of the garden moves while the scene lives.
enum class Idle {
    None,
    Sway,   // a tree: rotate to -5°, +5°, 0° over random 2..5 s each, forever (anchor at its foot)
    Spin,   // the sun: a full turn every 5 s
    Drift,  // the cloud: to kCloudDrift in 10 s, back in 10 s, a 1 s rest, forever
};
struct SceneryRow {
    const char* name;
    const char* picture;
    Vec2 position;
    Idle idle;
    bool covers;  // scaled by 1.3 at the end of creation, so it still fills the squeezed screen
};
inline constexpr SceneryRow kScenery[] = {
    {"sky", "V4BgB.png", {512, 384}, Idle::None, true},            // the sky and far hills
    {"building", "V4Building.png", {512, 384}, Idle::None, true},  // the house behind the garden
    {"tree1", "V4Tree.png", {170, 510}, Idle::Sway, false},        // the left tree
    {"tree2", "V4Tree.png", {295, 510}, Idle::Sway, false},        // the right tree
    {"sun", "V4Sun.png", {275, 645}, Idle::Spin, false},           // the sun above the trees
    {"cloud", "V4Cloud.png", {500, 630}, Idle::Drift, false},      // the cloud
    {"backdrop", "V4BG.png", {512, 384}, Idle::None, true},        // the garden in front; times the scene
};
inline constexpr Vec2 kCloudDrift{50, 630};
inline constexpr Vec2 kCloudBack{500, 630};
inline constexpr float kSwayDegrees = 5.0f;
inline constexpr int kSwayShortest = 2;  // seconds, drawn per tree and turn
inline constexpr int kSwayLongest = 5;
inline constexpr float kSunTurn = 5.0f;    // seconds per turn
inline constexpr float kCloudLeg = 10.0f;  // seconds each way
inline constexpr float kCloudRest = 1.0f;

/// The panels are made this far left of their places (x = place × ratio − slide × ratio −
/// kPanelShift) and slide in by kPanelSlide × ratio after kPanelWait s, over kPanelSlideTime s.
inline constexpr float kItemPanelX = 280.0f;
inline constexpr float kCategoryPanelX = 55.0f;
inline constexpr float kPanelY = 285.0f;
inline constexpr float kPanelSlide = 200.0f;
inline constexpr float kPanelShift = 125.0f;  // unscaled
inline constexpr float kPanelWait = 0.7f;
inline constexpr float kPanelSlideTime = 0.5f;

// In the category panel's own space.
inline constexpr Vec2 kPageDownArrow{60, 15};    // under the buttons, live at first
inline constexpr Vec2 kPageUpArrow{60, 440};     // above them, flipped, dimmed at first
inline constexpr Vec2 kCategoryMadeAt{60, 440};  // every category button is made here, then placed
inline constexpr Vec2 kCategoryPlaces[] = {
    {},         // categories start at 1
    {60, 350},  // 1 dress, first page top
    {60, 225},  // 2 belt
    {60, 105},  // 3 cap
    {60, 350},  // 4 goggles, second page top
    {60, 225},  // 5 ribbon
    {60, 105},  // 6 shoes
};
inline constexpr int kPerPage = 3;

// In the item panel's own space; every category uses the same eight places.
inline constexpr Vec2 kItemPlaces[] = {
    {},          // items start at 1
    {88, 350},   // 1 top row
    {186, 350},  // 2
    {284, 350},  // 3
    {88, 225},   // 4 middle row
    {186, 225},  // 5
    {284, 225},  // 6
    {120, 105},  // 7 bottom row
    {250, 105},  // 8
};

/// Paging and picking: the leaving buttons shrink away, then the coming ones grow in with a
/// back-out ease after a short wait; the scene is re-armed after kRearm s.
inline constexpr float kShrinkTime = 0.5f;
inline constexpr float kGrowWait = 0.4f;
inline constexpr float kGrowTime = 0.6f;
inline constexpr float kRearm = 1.0f;
inline constexpr int kDimmed = 150;  // opacity of the arrow that leads nowhere

inline constexpr Vec2 kCarpet{750, 130};
inline constexpr int kCarpetZ = 0;  // with the garden: the puppy, built after it, stands on it
inline constexpr Vec2 kPuppy{745, 90};

// The video popup, in unscaled layer units.
inline constexpr Vec2 kBlockerParked{3840, 5120};  // the shade waits far out of view
inline constexpr Vec2 kBlockerOpen{512, 384};      // the screen's centre
inline constexpr Vec2 kPopupPicture{512, 384};
inline constexpr Vec2 kPopupYes{588, 300};
inline constexpr Vec2 kPopupNo{428, 300};
inline constexpr int kPopupZ = 1000;
inline constexpr int kYesTag = 1;
inline constexpr int kNoTag = 2;
inline constexpr float kPopupJump = 100.0f;
inline constexpr float kShadeFadeIn = 0.2f;  // the shade fades in, then the popup jumps in
inline constexpr float kPopupOpenTime = 0.3f;
inline constexpr float kShadeWaitOut = 0.2f;  // closing: the shade waits, then fades out
inline constexpr float kShadeFadeOut = 0.1f;
inline constexpr float kPopupCloseTime = 0.2f;
inline constexpr float kPopupGuard = 1.0f;  // a second popup tap within this is lost
inline constexpr float kYesPulse = 0.5f;    // the yes button breathes 1.0 → 0.9 → 1.0
inline constexpr float kYesPulseScale = 0.9f;

/// What choosing an item of a category shows and plays.
struct WardrobeRow {
    const char* particles;
    Vec2 particlesAt;
    const char* sound;
};
inline constexpr WardrobeRow kWardrobe[] = {
    {},                                                   // categories start at 1
    {"SPar5.plist", {750, 260}, "selectlevel.mp3"},       // 1 dress, over the body
    {"SPar3.plist", {720, 295}, "earringclick.mp3"},      // 2 belt, at the middle
    {"SPar2.plist", {720, 485}, "selectlevel.mp3"},       // 3 cap, over the head
    {"SPar6.plist", {715, 400}, "necklessparticle.mp3"},  // 4 goggles, at the eyes
    {"SPar1.plist", {880, 185}, "earringclick.mp3"},      // 5 ribbon
    {"SPar5.plist", {745, 135}, "selectlevel.mp3"},       // 6 shoes, at the feet
};
inline constexpr int kParticlesZ = 15;

/// The puppy's reactions to a choice, drawn 1..4; it idles again kReactionTime s later.
inline constexpr const char* kReactions[] = {nullptr, "Happy_EB", "Left", "Right", "Yeah"};
inline constexpr float kReactionTime = 1.5f;
inline constexpr float kVoiceWait = 0.3f;
inline constexpr float kNextWait = 0.5f;  // the next button comes in this long after the first choice

inline constexpr int kLayerTag = 1000;

}  // namespace View4Layout
