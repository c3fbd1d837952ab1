// Fuzz target: the font check, and what the glyph atlas then asks of the rasteriser (metrics,
// glyph pictures with outline, kerning) for the fonts that pass it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/TrueTypeCheck.h"
#include "engine/scene/Ref.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pdfuzz::silenceLog();
    const pd::TrueTypeCheck::Result checked = pd::TrueTypeCheck::check(data, size);
    if (!checked.ok()) return 0;
    pdfuzz::FuzzFiles& files = pdfuzz::FuzzFiles::installed();
    files.assets["fuzz.ttf"] = std::vector<uint8_t>(data, data + size);
    if (pd::FontAtlas* atlas = pd::FontAtlas::get("fuzz.ttf", 24.0f, 2)) {
        // The game's labels: digits, short words; then codepoints the map may send anywhere.
        const uint32_t codepoints[] = {'0', '7', 'A', 'g', ' ', 0xE9, 0x20AC, 0xFFFF, 0x10FFFF, 0x1F436};
        for (uint32_t c : codepoints) (void)atlas->glyph(c);
        for (size_t i = 0; i + 1 < sizeof codepoints / sizeof codepoints[0]; ++i) {
            (void)atlas->kerning(codepoints[i], codepoints[i + 1]);
        }
    }
    pd::AutoreleasePool::instance().drain();
    pd::FontAtlas::releaseUnused();
    files.assets.clear();
    return 0;
}
