// Fuzz target: the skeleton JSON reader, and posing whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonJsonReader.h"

namespace {

// Parsed once and the same for every input, so a finding depends on the JSON alone. The regions
// cover a plain, a rotated and a trimmed picture (10 by 10 out of 16 by 16).
std::shared_ptr<const pd::Atlas> fixedAtlas() {
    static const pd::AtlasResult atlas = pd::Atlas::parse(
        "page.png\nsize: 64,64\nbody\nxy: 0, 0\nsize: 20, 10\narm\nrotate: true\nxy: 20, 0\nsize: 8, 4\n"
        "dirt\nxy: 0, 32\nsize: 10, 10\norig: 16, 16\noffset: 2, 3\n",
        "fuzz.atlas");
    return atlas.atlas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pd::SkeletonDataResult result = pd::SkeletonJsonReader::parse(text, "fuzz.json", fixedAtlas());
    if (!result.ok()) return 0;
    pd::Skeleton skeleton(result.data);
    pd::AnimationState state(result.data);
    state.setEventListener([](const pd::AnimationEvent&) {});
    // Animations alternate between tracks 0 and 1, looping on track 1 only. The third one goes to
    // track 0 again and so replaces the first while the second still plays.
    int track = 0;
    for (const pd::Animation& animation : result.data->animations()) {
        state.setAnimation(track, animation.getName(), (track & 1) != 0);
        track = (track + 1) % 2;
        for (const float dt : {0.0f, 0.3f, 1.7f}) {
            state.update(dt);
            // Bones go back to the setup pose before each apply, so that poses do not pile up from
            // step to step; the bounds need the world transforms updated first.
            skeleton.setBonesToSetupPose();
            state.apply(skeleton);
            skeleton.updateWorldTransform();
            (void)skeleton.computeBounds();
        }
    }
    return 0;
}
