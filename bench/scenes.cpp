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

}  // namespace

PUPPYDAY_SCENE_BUILD(View1);
PUPPYDAY_SCENE_MOMENT(View1, first_hint, kRoomFirstHint);

BENCHMARK_MAIN();
