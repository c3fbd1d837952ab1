// Fuzz target: the settings file. Whatever it holds, reading it never fails the game, and a
// setting written afterwards loses none of the settings that were read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pdfuzz::silenceLog();
    pdfuzz::FuzzFiles& files = pdfuzz::FuzzFiles::installed();
    files.writable.clear();
    files.writable[pd::KeyValueStore::kFileName] = std::vector<uint8_t>(data, data + size);
    pd::KeyValueStore& store = pd::KeyValueStore::instance();
    store.reload();
    (void)store.getBoolForKey("FirstTimeRateUs", true);
    (void)store.getIntegerForKey("dressupview_1_2");
    std::map<std::string, std::string> read = store.snapshot();
    store.setIntegerForKey("dressupview_3_4", 1);
    read["dressupview_3_4"] = "1";
    store.reload();
    if (store.snapshot() != read) std::abort();  // a setting was lost or changed on the way
    return 0;
}
