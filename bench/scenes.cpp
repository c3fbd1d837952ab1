// Whole scenes at their busiest moments: CPU per frame (update and draw submission), draw
// calls and quads per frame, and the time to build each scene. Run from the build folder:
// `bench/bench_scenes` (add --benchmark_filter=View1 for one scene). Each activity adds its
// moments here, in LevelNo order.
#include "bench/SceneBenchSupport.h"

namespace {

// The room with the puppy idling, every bit of rubbish and cloth on the floor and the hint
// finger moving: what the first stage draws.
constexpr const char* kRoomFirstHint = R"(
start View1
wait 2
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

PUPPYDAY_SCENE_BUILD(View1);
PUPPYDAY_SCENE_MOMENT(View1, first_hint, kRoomFirstHint);
PUPPYDAY_SCENE_BUILD(View6);
PUPPYDAY_SCENE_MOMENT(View6, full_scroll, kRaceFullScroll)->Iterations(kRaceFrames);

BENCHMARK_MAIN();
