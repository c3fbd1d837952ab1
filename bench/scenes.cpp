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

}  // namespace

PUPPYDAY_SCENE_MOMENT(Splash, loading, kSplashLoading);
PUPPYDAY_SCENE_BUILD(HelloWorld);
PUPPYDAY_SCENE_MOMENT(HelloWorld, idle, kTitleIdle);
PUPPYDAY_SCENE_MOMENT(HelloWorld, fade_to_map, kTitleToMapFade);
PUPPYDAY_SCENE_BUILD(LevelScreen);
PUPPYDAY_SCENE_MOMENT(LevelScreen, idle, kMapIdle);
PUPPYDAY_SCENE_BUILD(View1);
PUPPYDAY_SCENE_MOMENT(View1, first_hint, kRoomFirstHint);
PUPPYDAY_SCENE_BUILD(TowelView);
PUPPYDAY_SCENE_MOMENT(TowelView, towel_rubbing, kTowelRubbing);

PUPPYDAY_SCENE_PLAY_THROUGH(front_round_trip);
PUPPYDAY_SCENE_PLAY_THROUGH(view1_autoplay);
PUPPYDAY_SCENE_PLAY_THROUGH(towel_autoplay);

BENCHMARK_MAIN();
