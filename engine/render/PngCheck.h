// PngCheck: the gate every picture file passes before a decoder sees it. The game ships only
// PNG, so anything else is refused; a PNG is walked chunk by chunk and each chunk's checksum is
// checked, so a damaged file (a flipped bit, a stale checksum, a cut) is refused with a reason
// naming the chunk instead of decoding to wrong colours. Stateless; safe from any thread (the
// decode worker calls it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pd {

class PngCheck {
public:
    /// True when `bytes` are a whole, undamaged PNG: the signature, then chunks that each fit in
    /// the file with a matching checksum, the 13-byte header first, picture data, and the end
    /// chunk (bytes after it are ignored). False with `problem` naming the chunk and its offset
    /// otherwise. Data chunks of length zero carry nothing, but the decoder copies their "bytes"
    /// from a null buffer when one comes first, so they are left out of `cleaned` (then
    /// non-empty, and what to decode); otherwise `cleaned` is left empty.
    static bool check(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& cleaned, std::string& problem);
};

}  // namespace pd
