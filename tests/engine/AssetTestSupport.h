// Helpers for the tests of asset-reading nodes (skeletons, particles): fixture files read from
// the test data folder, beside the files in memory and the small pictures of tests/support/.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "tests/engine/TestSupport.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/TestPictures.h"

namespace pdtest {

/// The bytes of tests/engine/data/<relative>.
inline std::vector<uint8_t> fixtureBytes(const std::string& relative) {
    return readFileBytes(std::string(PUPPYDAY_TEST_DATA_DIR) + "/engine/data/" + relative);
}
inline std::string fixtureText(const std::string& relative) {
    const std::vector<uint8_t> bytes = fixtureBytes(relative);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace pdtest
