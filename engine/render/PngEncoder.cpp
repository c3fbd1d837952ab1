/*
 * Checks the buffer size, then lets stb_image_write produce the PNG through a callback that
 * appends the bytes to the result.
 */
#include "engine/render/PngEncoder.h"

#include <stb_image_write.h>

namespace pd {

std::vector<uint8_t> PngEncoder::encode(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        return out;
    }
    const int ok = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            const auto* p = static_cast<const uint8_t*>(data);
            bytes->insert(bytes->end(), p, p + size);
        },
        &out, width, height, 4, rgba.data(), width * 4);
    // Bytes may already have been appended when encoding fails; clearing them makes empty the one
    // sign of failure.
    if (!ok) out.clear();
    return out;
}

}  // namespace pd
