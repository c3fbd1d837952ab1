// Crc32: the CRC-32 of PNG chunks, zip and the settings file (polynomial 0xEDB88320, reflected,
// initial and final value 0xFFFFFFFF). Stateless; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pd {

/// The CRC of `size` bytes at `data`. Pass an earlier result as `crc` to continue it over
/// more bytes: crc32(b, nb, crc32(a, na)) == crc32 of a then b.
uint32_t crc32(const void* data, size_t size, uint32_t crc = 0);

}  // namespace pd
