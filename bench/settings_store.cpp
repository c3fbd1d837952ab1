// The settings store on the disk: the 48 dress-up keys that a first visit of the dress-up scene
// stores, as one batch (one atomic write of the file and its syncs) and, for comparison, as 48
// sets of their own (48 atomic writes). Each iteration starts from a missing file in a fresh
// directory. Run from the build folder: `bench/bench_settings_store`.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DiskFileSystem.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// A fresh writable directory on the machine's temporary disk, installed for the benchmark.
class FreshDisk {
public:
    FreshDisk() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/puppyday-bench-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) root_ = buffer.data();
        previous_ =
            pd::FileSystem::setInstance(std::make_unique<pd::DiskFileSystem>(root_ + "/assets", root_ + "/data"));
    }
    ~FreshDisk() {
        pd::FileSystem::setInstance(std::move(previous_));
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    void clear() const {
        std::error_code ignored;
        std::filesystem::remove(root_ + "/data/" + pd::KeyValueStore::kFileName, ignored);
    }

private:
    std::string root_;
    std::unique_ptr<pd::FileSystem> previous_;
};

void storeDressUpKeys(pd::KeyValueStore& store) {
    char key[32];
    for (int category = 1; category <= 6; ++category) {
        for (int item = 1; item <= 8; ++item) {
            std::snprintf(key, sizeof key, "dressupview_%d_%d", category, item);
            store.setIntegerForKey(key, item <= 2 ? 1 : 0);
        }
    }
}

/// Times storing the keys into a store that starts from a missing file, in one batch or not.
void storeFromScratch(benchmark::State& state, bool inOneBatch) {
    FreshDisk disk;
    for (auto _ : state) {
        state.PauseTiming();
        disk.clear();
        pd::KeyValueStore store;
        state.ResumeTiming();
        if (inOneBatch) {
            pd::KeyValueStore::Batch batch(store);
            storeDressUpKeys(store);
        } else {
            storeDressUpKeys(store);
        }
    }
}

void BM_DressUpKeysInOneBatch(benchmark::State& state) { storeFromScratch(state, true); }
void BM_DressUpKeysOneWriteEach(benchmark::State& state) { storeFromScratch(state, false); }

}  // namespace

BENCHMARK(BM_DressUpKeysInOneBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressUpKeysOneWriteEach)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
