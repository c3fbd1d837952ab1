// Fuzz target: the atlas reader and the texture coordinates of what it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/spine/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pd::AtlasResult result = pd::Atlas::parse(text, "fuzz.atlas");
    if (!result.ok()) return 0;
    float uv[8];
    for (const pd::AtlasRegion& region : result.atlas->regions()) {
        const pd::AtlasPage& page = result.atlas->pages()[static_cast<size_t>(region.page)];
        region.computeUVs(page.width, page.height, uv);
    }
    (void)result.atlas->findRegion("body");
    return 0;
}
