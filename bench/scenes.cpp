// Whole scenes at their busiest moments: CPU per frame (update and draw submission), draw
// calls and quads per frame, and the time to build each scene. Run from the build folder:
// `bench/bench_scenes` (add --benchmark_filter=View1 for one scene). Each activity adds its
// moments here, in LevelNo order, and its autoplay scenario to the play-throughs at the end,
// which report the worst frame, the most draw calls and the peak texture memory of a whole play.
#include "bench/SceneBenchSupport.h"

namespace {

// The splash: the loading word's frames, the bar filling and the blurred ground.
constexpr const char* kSplashLoading = R"(
wait 3
)";

// The title screen once its buttons have grown and the title bobs.
constexpr const char* kTitleIdle = R"(
wait 9
wait 2
)";

// The level map with its buttons and signs swaying, reached from the title's play button.
constexpr const char* kMapIdle = R"(
wait 9
wait 2
tap 514 165
wait 1.1
wait 1
)";

// The fade from the title to the map: both screens draw at once.
constexpr const char* kTitleToMapFade = R"(
wait 9
wait 2
tap 514 165
wait 0.3
)";

// The room with the puppy idling, every bit of rubbish and cloth on the floor and the hint
// finger moving: what the first stage draws.
constexpr const char* kRoomFirstHint = R"(
start View1
wait 2
)";

// The kitchen's third wish for seed 1 (meat and bone eaten): the bag tipped over the puppy
// with kibble streaming from its corner, the puppy's skeleton animating under it and the
// bubble shrinking away. The stream lasts 0.9 s, so the moment is timed over 48 frames.
constexpr const char* kKitchenBagPouring = R"(
start View2
wait 1.9
drag 88.8 99 494.4 275 20
wait 5.2
drag 100 262 494.4 275 20
wait 5.2
drag 75.2 354 494.4 275 20
wait 0.45
expect sound PowderSound.mp3 playing
)";

// The bath at its busiest: the puppy covered in thirty pulsing, rocking bubbles, the shower
// held over its head with the spray running and the toy swimming. Reached the way a child
// plays it (layer x shows at 512 + (x - 512) * 0.8).
constexpr const char* kBathShowerOverFoam = R"(
# The tap on and off, toy 4 into the water.
start View3
wait 0.8
tap 740 361
wait 1.6
tap 740 361
wait 0.9
drag 567.2 101 702.4 300 10
wait 1.1
# Seven items plucked and laid on the dish, each in one quick move there and one to the dish.
press 214.4 119
move 480.8 630
move 918.4 215
release 918.4 215
wait 0.75
press 214.4 119
move 445.6 507
move 918.4 215
release 918.4 215
wait 0.75
press 214.4 119
move 512 417
move 918.4 215
release 918.4 215
wait 0.75
press 214.4 119
move 588.8 381
move 918.4 215
release 918.4 215
wait 0.75
press 214.4 119
move 556 628
move 918.4 215
release 918.4 215
wait 0.75
press 214.4 119
move 431.2 622
move 918.4 215
release 918.4 215
wait 0.75
press 214.4 119
move 553.6 441
move 918.4 215
release 918.4 215
wait 0.75
# Three slow strokes up to the mouth brush the teeth clean.
drag 398.4 75 418.4 450 300
wait 0.75
drag 398.4 75 418.4 450 300
wait 0.75
drag 398.4 75 418.4 450 300
wait 0.75
# Eight claws, one per pick-up of the cutter.
press 626.4 100
move 584 367
release 584 367
wait 1.85
press 626.4 100
move 503.2 363
release 503.2 363
wait 1.85
press 626.4 100
move 568.8 389
release 568.8 389
wait 1.85
press 626.4 100
move 484.8 389
release 484.8 389
wait 1.85
press 626.4 100
move 547.2 391
release 547.2 391
wait 1.85
press 626.4 100
move 464 392
release 464 392
wait 1.85
press 626.4 100
move 528 366
release 528 366
wait 1.85
press 626.4 100
move 444.8 365
release 444.8 365
wait 1.85
# The soap over every bubble's place.
press 806.4 70
move 386.4 499
move 381.6 543
move 381.6 576
move 404 600
move 431.2 602
move 469.6 596
move 514.4 593
move 547.2 594
move 570.4 574
move 571.2 535
move 564.8 492
move 480 551
move 423.2 462
move 474.4 497
move 521.6 470
move 511.2 411
move 451.2 403
move 491.2 380
move 530.4 364
move 561.6 337
move 596.8 306
move 627.2 325
move 557.6 313
move 447.2 355
move 418.4 313
move 460 311
move 484.8 334
move 503.2 313
move 536.8 316
move 631.2 313
release 631.2 313
wait 0.8
# The shower held above the head: its spray falls over the thirty bubbles, which all still pulse.
press 196 650
move 490.4 700
wait 1
)";

// The towel held on the wet puppy's chest while the thirteen drops run down and fade, the
// puppy shivers, the toy swims and the rubbing loop plays: what the drying draws throughout.
constexpr const char* kTowelRubbing = R"(
set global ToyNo 3
start TowelView
wait 0.8
press 940 539
frames 1
move 512 255
frames 1
)";

// The dress-up scene at its fullest: the puppy in a dress with its sparkles still flying, the
// belts grown in, a locked belt's popup opening over the shade, the clouds and trees moving.
constexpr const char* kDressUpPopup = R"(
wait 1.2
start View4
wait 1.3
tap 148 407
wait 1.1
tap 46.4 282
wait 1.6
tap 304.8 407
wait 0.3
)";

// The dress-up as it first shows: the puppy, the panels, the clouds and trees moving.
constexpr const char* kDressUpIdle = R"(
start View4
wait 2
)";

// The studio with the photo growing into its frame over the shade: the backdrop, the puppy,
// the buttons, the shade, the picture and the frame with its two buttons all draw at once.
constexpr const char* kStudioPhotoShown = R"(
start View5
wait 1.8
tap 70.4 190
wait 1.6
tap 94.4 690
wait 0.7
)";

// The race at full scroll: both puppies running, the track and the rival moving every frame,
// every obstacle tested against both sensors. The moment starts 4 s into the run phase; the
// frames are capped so that all of them fall inside it (the player, who never jumps here,
// trips now and then, which holds the track but not the rival).
constexpr const char* kRaceFullScroll = R"(
start View6
wait 12
)";
constexpr int kRaceFrames = 1200;  // 20 s of the 40 s run phase

}  // namespace

PUPPYDAY_SCENE_MOMENT(Splash, loading, kSplashLoading);
PUPPYDAY_SCENE_BUILD(HelloWorld);
PUPPYDAY_SCENE_MOMENT(HelloWorld, idle, kTitleIdle);
PUPPYDAY_SCENE_MOMENT(HelloWorld, fade_to_map, kTitleToMapFade);
PUPPYDAY_SCENE_BUILD(LevelScreen);
PUPPYDAY_SCENE_MOMENT(LevelScreen, idle, kMapIdle);
PUPPYDAY_SCENE_BUILD(View1);
PUPPYDAY_SCENE_MOMENT(View1, first_hint, kRoomFirstHint);
PUPPYDAY_SCENE_BUILD(View2);
PUPPYDAY_SCENE_MOMENT(View2, bag_pouring, kKitchenBagPouring)->Iterations(48);
PUPPYDAY_SCENE_BUILD(View3);
PUPPYDAY_SCENE_MOMENT(View3, shower_over_foam, kBathShowerOverFoam);
PUPPYDAY_SCENE_BUILD(TowelView);
PUPPYDAY_SCENE_MOMENT(TowelView, towel_rubbing, kTowelRubbing);
PUPPYDAY_SCENE_BUILD(View4);
PUPPYDAY_SCENE_MOMENT(View4, popup_over_choice, kDressUpPopup);
PUPPYDAY_SCENE_BUILD(View5);
PUPPYDAY_SCENE_MOMENT(View5, photo_shown, kStudioPhotoShown);
PUPPYDAY_SCENE_BUILD(View6);
PUPPYDAY_SCENE_MOMENT(View6, full_scroll, kRaceFullScroll)->Iterations(kRaceFrames);

// With GL, the scenes that stack whole-screen pictures, where filling pixels costs most.
PUPPYDAY_SCENE_MOMENT_GL(View1, first_hint, kRoomFirstHint);
PUPPYDAY_SCENE_MOMENT_GL(View4, popup_over_choice, kDressUpPopup);
PUPPYDAY_SCENE_MOMENT_GL(View4, idle, kDressUpIdle);
PUPPYDAY_SCENE_MOMENT_GL(View5, photo_shown, kStudioPhotoShown);

PUPPYDAY_SCENE_PLAY_THROUGH(front_round_trip);
PUPPYDAY_SCENE_PLAY_THROUGH(view1_autoplay);
PUPPYDAY_SCENE_PLAY_THROUGH(view2_autoplay);
PUPPYDAY_SCENE_PLAY_THROUGH(view3_autoplay);
PUPPYDAY_SCENE_PLAY_THROUGH(towel_autoplay);
PUPPYDAY_SCENE_PLAY_THROUGH(view4_autoplay);
PUPPYDAY_SCENE_PLAY_THROUGH(view5_autoplay);
PUPPYDAY_SCENE_PLAY_THROUGH(race_perfect_autoplay);

BENCHMARK_MAIN();
