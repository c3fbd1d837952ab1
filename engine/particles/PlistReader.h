// PlistReader: a strict reader for the XML property-list subset that particle files use:
// plist, dict, key, string, real, integer, true, false and array, with the five predefined
// entities and character references. Anything else (data, date, CDATA, attributes on values,
// a DOCTYPE with an internal subset) is refused with a message naming the file and the line.
// Stateless; any thread; never throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/particles/PlistValue.h"

namespace pd {

struct PlistResult {
    std::optional<PlistValue> root;
    std::string error;  // "SPar2.plist:14: ..." when root is empty
    bool ok() const { return root.has_value(); }
};

class PlistReader {
public:
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxElements = 100000;

    /// Parses `text`, the contents of `fileName` (used in messages only).
    static PlistResult parse(std::string_view text, const std::string& fileName);
};

}  // namespace pd
