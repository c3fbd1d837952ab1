// PngEncoder: RGBA8 pixels (straight alpha, row 0 at the top) to PNG bytes, for saved
// pictures and screenshots. Stateless; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace pd {

class PngEncoder {
public:
    /// PNG bytes of `width` × `height` pixels; empty when the sizes disagree with `rgba`.
    static std::vector<uint8_t> encode(const std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace pd
