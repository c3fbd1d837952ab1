/*
 * Checks a settings store that keeps its values in memory and saves the whole file when something
 * changed. The fixture installs a counting disk as the global file system, and the tests read
 * results back through a second store, the way a restart would. They cover the text format,
 * damaged files, interrupted writes, batches that save once at their end, and runs in which a
 * single file operation fails. After an interrupted save a fresh store must find the old contents
 * or the new ones, while the writing store keeps its own values.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/platform/DiskFileSystem.h"
#include "tests/engine/TestSupport.h"
#include "tests/support/FailingFileSystem.h"

namespace {

using pdtest::bytesOf;
using pdtest::LogCapture;
using pdtest::TempDir;

// The disk, counting the atomic writes of whole files (each is one file write and its syncs).
class CountingDisk : public pd::DiskFileSystem {
public:
    using pd::DiskFileSystem::DiskFileSystem;
    bool writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) override {
        // Counted before the write is tried, so failed writes count too.
        ++writes;
        return pd::DiskFileSystem::writeWritableAtomically(name, bytes);
    }
    int writes = 0;
};

// Every test runs against a store file in its own temporary directory.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto disk = std::make_unique<CountingDisk>(dir / "assets", dir / "data");
        // Taken before the move, after which disk is null. The pointer does not own the object, so
        // it is usable only until TearDown swaps the disk out.
        fs = disk.get();
        previous = pd::FileSystem::setInstance(std::move(disk));
        // Called for its side effect: it creates the data directory, which plant needs since it
        // writes there without going through the file system.
        fs->getWritablePath();
    }
    void TearDown() override { pd::FileSystem::setInstance(std::move(previous)); }

    std::string path(const std::string& name) const { return dir / ("data/" + name); }
    std::vector<uint8_t> fileBytes() const { return pdtest::readFileBytes(path(pd::KeyValueStore::kFileName)); }
    void plant(const std::vector<uint8_t>& bytes) const {
        pdtest::writeFileBytes(path(pd::KeyValueStore::kFileName), bytes);
    }

    // A store as the next launch of the app would see it.
    static std::map<std::string, std::string> readFresh() {
        // A new store has nothing in memory, so its snapshot shows what the file gives. It reads
        // through the installed file system, which matters wherever a test swaps that.
        pd::KeyValueStore store;
        return store.snapshot();
    }

    TempDir dir;
    CountingDisk* fs = nullptr;
    std::unique_ptr<pd::FileSystem> previous;
};

std::string dressUpKey(int category, int item) {
    char key[32];
    std::snprintf(key, sizeof key, "dressupview_%d_%d", category, item);
    return key;
}

TEST_F(KeyValueStoreTest, MissingFileGivesTheDefaults) {
    pd::KeyValueStore store;
    EXPECT_FALSE(store.getBoolForKey("FirstTimeRateUs"));
    EXPECT_TRUE(store.getBoolForKey("FirstTimeRateUs", true));
    EXPECT_EQ(store.getIntegerForKey(dressUpKey(3, 5)), 0);
    EXPECT_EQ(store.getIntegerForKey(dressUpKey(3, 5), 7), 7);
    EXPECT_TRUE(store.snapshot().empty());
    EXPECT_FALSE(fs->writableExists(pd::KeyValueStore::kFileName));  // reading writes nothing
}

TEST_F(KeyValueStoreTest, ValuesSurviveARestart) {
    struct Entry {
        std::string key;
        bool isBool;
        int value;
    };
    // The keys carry blanks, a tab, line breaks, backslashes, a NUL and nothing at all, which a
    // format made of lines and tabs must escape to read back. The NUL key gives its length, 8,
    // because a literal alone would stop after nul.
    const Entry entries[] = {
        {"FirstTimeRateUs", true, 1},
        {dressUpKey(3, 5), false, 1},
        {dressUpKey(6, 8), false, 0},
        {"with blanks  in it ", false, -42},
        {"tab\there", true, 0},
        {"new\nline and \r return", false, INT_MAX},
        {"back\\slash \\t not a tab", false, INT_MIN},
        {std::string("nul\0byte", 8), true, 1},
        {"", false, 5},
        {"sp\xC3\xA4ter", false, 3},  // UTF-8 passes through unchanged
    };
    {
        pd::KeyValueStore store;
        for (const Entry& e : entries) {
            if (e.isBool) {
                store.setBoolForKey(e.key, e.value != 0);
            } else {
                store.setIntegerForKey(e.key, e.value);
            }
        }
    }
    pd::KeyValueStore store;
    for (const Entry& e : entries) {
        if (e.isBool) {
            // The default passed is the opposite of the stored value, so a lost key cannot pass by
            // luck; 12345 does the same for the integers, as no entry holds it.
            EXPECT_EQ(store.getBoolForKey(e.key, e.value == 0), e.value != 0) << e.key;
        } else {
            EXPECT_EQ(store.getIntegerForKey(e.key, 12345), e.value) << e.key;
        }
    }
    EXPECT_EQ(store.snapshot().size(), std::size(entries));
    EXPECT_EQ(store.snapshot().at("FirstTimeRateUs"), "true");
    EXPECT_EQ(store.snapshot().at(dressUpKey(6, 8)), "0");

    const std::vector<uint8_t> bytes = fileBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind("puppyday-settings 1\n", 0), 0u);
}

TEST_F(KeyValueStoreTest, ReloadReadsTheFileAgain) {
    pd::KeyValueStore store;
    store.setIntegerForKey("a", 1);
    {
        pd::KeyValueStore other;  // another writer, e.g. a host that swapped the file
        other.setIntegerForKey("a", 2);
    }
    // The store answers from memory, so the other store's 2 stays unseen until reload.
    EXPECT_EQ(store.getIntegerForKey("a"), 1);
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("a"), 2);
}

TEST_F(KeyValueStoreTest, ACutOffWriteLeavesTheOldOrTheNewContents) {
    const std::map<std::string, std::string> before = {{"FirstTimeRateUs", "true"}, {dressUpKey(1, 1), "1"}};
    {
        pd::KeyValueStore store;
        store.setBoolForKey("FirstTimeRateUs", true);
        store.setIntegerForKey(dressUpKey(1, 1), 1);
    }
    ASSERT_EQ(readFresh(), before);

    // The size of the file the interrupted write would have produced.
    size_t newSize = 0;
    {
        TempDir scratch;
        // A separate disk is swapped in just to measure the file of three keys. The fixture's disk
        // is held in mine and must go back before the loop, which arms the crash on it through fs.
        std::unique_ptr<pd::FileSystem> mine =
            pd::FileSystem::setInstance(std::make_unique<pd::DiskFileSystem>(scratch / "a", scratch / "d"));
        pd::KeyValueStore store;
        store.setBoolForKey("FirstTimeRateUs", true);
        store.setIntegerForKey(dressUpKey(1, 1), 1);
        store.setIntegerForKey(dressUpKey(1, 2), 1);
        newSize = pd::FileSystem::instance().readWritable(pd::KeyValueStore::kFileName)->size();
        pd::FileSystem::setInstance(std::move(mine));
    }
    ASSERT_GT(newSize, 40u);

    LogCapture quiet;
    for (size_t cut = 0; cut <= newSize; ++cut) {
        // A new writer each round: one whose save failed would keep the third key in memory and no
        // longer start from the old contents.
        pd::KeyValueStore writer;
        // With cut equal to newSize all bytes are written but the file has not been replaced, so
        // the old contents still count.
        fs->simulateCrashAfterBytes(cut);
        writer.setIntegerForKey(dressUpKey(1, 2), 1);
        EXPECT_EQ(readFresh(), before) << "cut after " << cut << " bytes";
    }

    pd::KeyValueStore writer;
    writer.setIntegerForKey(dressUpKey(1, 2), 1);
    std::map<std::string, std::string> after = before;
    after[dressUpKey(1, 2)] = "1";
    EXPECT_EQ(readFresh(), after);
    EXPECT_EQ(fileBytes().size(), newSize);
    // The temporary files the "crashes" left were cleared by the successful write.
    EXPECT_EQ(pdtest::listDir(dir / "data"), std::vector<std::string>{pd::KeyValueStore::kFileName});
}

// A file damaged by something else (a copy cut short, a flipped bit) is never half read.
TEST_F(KeyValueStoreTest, ATruncatedOrGarbledFileIsNeverHalfRead) {
    {
        pd::KeyValueStore store;
        store.setBoolForKey("FirstTimeRateUs", true);
        store.setIntegerForKey(dressUpKey(2, 3), 1);
        store.setIntegerForKey(dressUpKey(2, 4), 0);
    }
    const std::vector<uint8_t> good = fileBytes();
    LogCapture log;
    // Size 0 is included: an empty file counts as corrupt, although a missing one simply gives the
    // defaults. The log is cleared each round so that the count covers one read.
    for (size_t size = 0; size < good.size(); ++size) {
        plant(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)));
        log.clear();
        EXPECT_TRUE(readFresh().empty()) << "cut to " << size << " bytes";
        EXPECT_EQ(log.count("corrupt"), 1u) << "cut to " << size << " bytes";
    }
    for (size_t at = 0; at < good.size(); ++at) {
        // The flips give damage that can still look well formed: 0x20 changes the case of a
        // letter, and 0x01 turns the digit 1 (0x31) into 0 (0x30). Rejecting those takes a check
        // over the contents, not just over the layout.
        for (const uint8_t flip : {uint8_t{0x01}, uint8_t{0x20}, uint8_t{0x80}}) {
            std::vector<uint8_t> bad = good;
            bad[at] = static_cast<uint8_t>(bad[at] ^ flip);
            plant(bad);
            EXPECT_TRUE(readFresh().empty()) << "byte " << at << " flipped by " << int{flip};
        }
    }
    std::vector<uint8_t> extra = good;
    extra.push_back('x');
    plant(extra);
    EXPECT_TRUE(readFresh().empty());
}

TEST_F(KeyValueStoreTest, ACorruptFileIsSetAsideAtTheFirstWriteOnly) {
    const std::vector<uint8_t> garbage = bytesOf("puppyday-settings 1\nFirstTimeRateUs\tbool\ttr");
    plant(garbage);
    LogCapture log;
    pd::KeyValueStore store;
    EXPECT_EQ(store.getIntegerForKey(dressUpKey(1, 3), 9), 9);
    EXPECT_FALSE(store.getBoolForKey("FirstTimeRateUs"));
    EXPECT_EQ(log.count("corrupt"), 1u);
    EXPECT_EQ(fileBytes(), garbage);  // reading leaves the bytes where they are

    // The first write moves the damaged file to corrupt-1 before saving, so its bytes are kept;
    // the new file then holds just this key.
    store.setBoolForKey("FirstTimeRateUs", true);
    EXPECT_EQ(pdtest::readFileBytes(path("settings.kv.corrupt-1")), garbage);
    EXPECT_EQ(readFresh(), (std::map<std::string, std::string>{{"FirstTimeRateUs", "true"}}));

    // A second corruption goes beside the first, which stays as it was.
    plant(bytesOf("second garbage"));
    // Needed for the store to meet the new garbage. It also drops the key held in memory, which is
    // why the last check finds x alone.
    store.reload();
    store.setIntegerForKey("x", 1);
    EXPECT_EQ(pdtest::readFileBytes(path("settings.kv.corrupt-1")), garbage);
    EXPECT_EQ(pdtest::readFileBytes(path("settings.kv.corrupt-2")), bytesOf("second garbage"));
    EXPECT_EQ(readFresh(), (std::map<std::string, std::string>{{"x", "1"}}));
}

TEST_F(KeyValueStoreTest, SettingAsideSkipsNamesAlreadyTaken) {
    pdtest::writeFileBytes(path("settings.kv.corrupt-1"), bytesOf("older"));
    plant(bytesOf("\x01\x02 binary junk"));
    LogCapture quiet;
    pd::KeyValueStore store;
    store.setIntegerForKey("k", 3);
    EXPECT_EQ(pdtest::readFileBytes(path("settings.kv.corrupt-1")), bytesOf("older"));
    EXPECT_EQ(pdtest::readFileBytes(path("settings.kv.corrupt-2")), bytesOf("\x01\x02 binary junk"));
    EXPECT_EQ(readFresh(), (std::map<std::string, std::string>{{"k", "3"}}));
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsSetAsideToo) {
    // Reading a directory fails although the name exists. It has to be moved aside like a damaged
    // file, since a file cannot be renamed over a directory.
    std::filesystem::create_directory(path(pd::KeyValueStore::kFileName));  // a directory, not a file
    LogCapture quiet;
    pd::KeyValueStore store;
    EXPECT_EQ(store.getIntegerForKey("k", 4), 4);
    store.setIntegerForKey("k", 5);
    EXPECT_TRUE(std::filesystem::is_directory(path("settings.kv.corrupt-1")));
    EXPECT_EQ(readFresh(), (std::map<std::string, std::string>{{"k", "5"}}));
}

TEST_F(KeyValueStoreTest, SettingTheSameValueAgainWritesNothing) {
    pd::KeyValueStore store;
    store.setIntegerForKey(dressUpKey(4, 1), 1);
    const std::vector<uint8_t> written = fileBytes();
    fs->simulateCrashAfterBytes(0);  // any write from here on would be cut off
    store.setIntegerForKey(dressUpKey(4, 1), 1);
    EXPECT_EQ(fileBytes(), written);
    // A cut-off write would have left a temporary file here, so the single name shows that none
    // was started.
    EXPECT_EQ(pdtest::listDir(dir / "data"), std::vector<std::string>{pd::KeyValueStore::kFileName});
}

TEST_F(KeyValueStoreTest, AFailedWriteIsLoggedAndKeptForTheSession) {
    LogCapture log;
    pd::KeyValueStore store;
    store.setIntegerForKey("a", 1);
    // The save is cut after 3 bytes, so memory holds 2 and the file still 1. The store has to
    // remember that it is unsaved, or the repeated set of 2 below would be skipped as unchanged.
    fs->simulateCrashAfterBytes(3);
    store.setIntegerForKey("a", 2);
    EXPECT_EQ(log.count("cannot save"), 1u);
    EXPECT_EQ(store.getIntegerForKey("a"), 2);
    EXPECT_EQ(readFresh().at("a"), "1");
    store.setIntegerForKey("a", 2);  // not in the file yet, so it is written this time
    EXPECT_EQ(readFresh().at("a"), "2");
}

// --- Batches ------------------------------------------------------------------------------

/// The 48 dress-up keys as a first visit of the dress-up scene stores them.
void storeDressUpDefaults(pd::KeyValueStore& store) {
    for (int category = 1; category <= 6; ++category) {
        // Items 1 and 2 of each category get 1 and items 3 to 8 get 0: 12 ones and 36 zeros.
        for (int item = 1; item <= 8; ++item) store.setIntegerForKey(dressUpKey(category, item), item <= 2 ? 1 : 0);
    }
}

TEST_F(KeyValueStoreTest, ABatchIsOneWriteMadeWhenItEnds) {
    pd::KeyValueStore store;
    {
        pd::KeyValueStore::Batch batch(store);
        storeDressUpDefaults(store);
        store.setBoolForKey("FirstTimeRateUs", true);
        EXPECT_EQ(store.getIntegerForKey(dressUpKey(6, 2)), 1);  // the store sees its own sets at once
        EXPECT_EQ(fs->writes, 0);
        EXPECT_FALSE(fs->writableExists(pd::KeyValueStore::kFileName));
    }
    EXPECT_EQ(fs->writes, 1);
    const std::map<std::string, std::string> fresh = readFresh();
    EXPECT_EQ(fresh.size(), 49u);
    EXPECT_EQ(fresh.at(dressUpKey(6, 2)), "1");
    EXPECT_EQ(fresh.at(dressUpKey(6, 3)), "0");
    EXPECT_EQ(fresh.at("FirstTimeRateUs"), "true");
}

TEST_F(KeyValueStoreTest, BatchesNestAndWriteOnlyWhatChanged) {
    pd::KeyValueStore store;
    {
        // Only the end of the outermost batch saves. The set made after the inner one has closed
        // therefore still goes into the same single write.
        pd::KeyValueStore::Batch outer(store);
        {
            pd::KeyValueStore::Batch inner(store);
            storeDressUpDefaults(store);
        }
        EXPECT_EQ(fs->writes, 0);  // the inner end is not the outermost
        store.setBoolForKey("FirstTimeRateUs", true);
    }
    EXPECT_EQ(fs->writes, 1);
    EXPECT_EQ(readFresh().at("FirstTimeRateUs"), "true");

    // The next visit stores the same values again: nothing changes, nothing is written.
    {
        pd::KeyValueStore::Batch batch(store);
        storeDressUpDefaults(store);
        store.setBoolForKey("FirstTimeRateUs", true);
    }
    EXPECT_EQ(fs->writes, 1);
    { pd::KeyValueStore::Batch empty(store); }
    EXPECT_EQ(fs->writes, 1);
}

TEST_F(KeyValueStoreTest, ACutOffBatchLeavesAllOrNoneOfIt) {
    const std::map<std::string, std::string> before = {{"FirstTimeRateUs", "true"}};
    LogCapture log;
    for (const size_t cut : {size_t{0}, size_t{20}, size_t{200}, size_t{900}, size_t{1300}}) {
        // Each round starts again from a file with one key, and with a new writer, since the last
        // one holds all 49 keys.
        std::filesystem::remove(path(pd::KeyValueStore::kFileName));
        pd::KeyValueStore writer;
        writer.setBoolForKey("FirstTimeRateUs", true);
        ASSERT_EQ(readFresh(), before);

        fs->simulateCrashAfterBytes(cut);
        {
            pd::KeyValueStore::Batch batch(writer);
            storeDressUpDefaults(writer);
        }
        EXPECT_EQ(readFresh(), before) << "cut after " << cut << " bytes";
        // The failed write is logged and kept for the session; the next set writes it all.
        EXPECT_EQ(writer.getIntegerForKey(dressUpKey(4, 1)), 1);
        // The value is already 1 in memory, so this set writes only because the failed save is
        // still pending; it brings all 49 keys to the file, not just this one.
        writer.setIntegerForKey(dressUpKey(4, 1), 1);
        EXPECT_EQ(readFresh().size(), 49u) << "cut after " << cut << " bytes";
    }
    EXPECT_EQ(log.count("cannot save"), 5u);
}

TEST_F(KeyValueStoreTest, ABatchOverACorruptFileSetsItAsideOnce) {
    const std::vector<uint8_t> garbage = bytesOf("puppyday-settings 1\ndressupview_1_3\tint\t1\nend 9 00");
    plant(garbage);
    LogCapture quiet;
    pd::KeyValueStore store;
    {
        pd::KeyValueStore::Batch batch(store);
        storeDressUpDefaults(store);
    }
    EXPECT_EQ(fs->writes, 1);
    EXPECT_EQ(pdtest::readFileBytes(path("settings.kv.corrupt-1")), garbage);
    EXPECT_EQ(readFresh().size(), 48u);
    // The damaged file said 1 for this key and the batch stores 0, so the 0 shows that nothing was
    // taken over from it.
    EXPECT_EQ(readFresh().at(dressUpKey(1, 3)), "0");
}

// --- I/O faults ---------------------------------------------------------------------------

using Operation = pdtest::FailingFileSystem::Operation;

struct FaultBatch {
    const char* name;
    void (*before)(pd::KeyValueStore&);  // what the file holds when the batch starts
    void (*batch)(pd::KeyValueStore&);   // the sets of the one batch
};

// The three batches start from no file, change part of a full one, and add one key. In the second,
// items 1 and 2 of category 3 are already 1, so six of its eight sets change a value.
const FaultBatch kFaultBatches[] = {
    {"first_launch_48_keys", [](pd::KeyValueStore&) {}, storeDressUpDefaults},
    {"unlock_8_keys", storeDressUpDefaults,
     [](pd::KeyValueStore& store) {
         for (int item = 1; item <= 8; ++item) store.setIntegerForKey(dressUpKey(3, item), 1);
     }},
    {"one_key", storeDressUpDefaults, [](pd::KeyValueStore& store) { store.setBoolForKey("FirstTimeRateUs", true); }},
};

struct FaultCase {
    FaultBatch batch;
    Operation operation;
    const char* operationName;
};

std::vector<FaultCase> faultCases() {
    const std::pair<Operation, const char*> operations[] = {{Operation::Write, "write"},
                                                            {Operation::Sync, "sync"},
                                                            {Operation::Rename, "rename"},
                                                            {Operation::Close, "close"}};
    std::vector<FaultCase> cases;
    for (const FaultBatch& batch : kFaultBatches) {
        for (const auto& [operation, name] : operations) cases.push_back({batch, operation, name});
    }
    return cases;
}

// GoogleTest finds this by argument type and uses it to print a case; without it the struct would
// appear as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.batch.name << " " << c.operationName; }

class KeyValueStoreFaultTest : public KeyValueStoreTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // The contents the batch starts from and the ones it ends with, written without faults.
    std::map<std::string, std::string> contents(bool withBatch) {
        // Starting without a file makes the result independent of earlier rounds. The inner block
        // must close before the fresh read, because the batch saves when it is destroyed.
        std::filesystem::remove(path(pd::KeyValueStore::kFileName));
        {
            pd::KeyValueStore store;
            GetParam().batch.before(store);
            if (withBatch) {
                pd::KeyValueStore::Batch batch(store);
                GetParam().batch.batch(store);
            }
        }
        return readFresh();
    }
};

TEST_P(KeyValueStoreFaultTest, EveryFailurePointLeavesTheOldOrTheNewBatchAndSaysSoOnce) {
    const std::map<std::string, std::string> after = contents(true);
    const std::map<std::string, std::string> before = contents(false);
    ASSERT_NE(before, after);
    int failures = 0;
    // Round n makes the n-th operation of the chosen kind fail, so the points of a save where that
    // kind occurs are hit one after the other, without fixing their number here.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(GetParam().operationName) + " number " + std::to_string(n) + " fails");
        contents(false);
        auto failing = std::make_unique<pdtest::FailingFileSystem>(dir / "data", GetParam().operation, n);
        pdtest::FailingFileSystem* faulty = failing.get();
        auto healthy = pd::FileSystem::setInstance(std::move(failing));
        LogCapture log;
        pd::KeyValueStore store;
        {
            pd::KeyValueStore::Batch batch(store);
            GetParam().batch.batch(store);
        }
        EXPECT_EQ(store.snapshot(), after) << "the session keeps the whole batch";
        pd::FileSystem::setInstance(std::move(healthy));
        if (!faulty->failed()) break;
        ++failures;

        // A fresh start reads exactly one of the two, and no temporary file is left behind.
        const std::map<std::string, std::string> fresh = readFresh();
        EXPECT_TRUE(fresh == before || fresh == after);
        const std::vector<std::string> settingsFile = {pd::KeyValueStore::kFileName};
        // In the first-launch case the old contents are no file at all, so the directory must then
        // be empty.
        EXPECT_EQ(pdtest::listDir(dir / "data"), fresh.empty() ? std::vector<std::string>{} : settingsFile);
        if (fresh == before) {
            EXPECT_EQ(log.count("settings: cannot save"), 1u);
            EXPECT_EQ(log.count("files: "), 1u) << "the file system names what failed";
        } else {
            // Only the directory's sync came after the rename: the new contents are in place.
            EXPECT_EQ(GetParam().operation, Operation::Sync);
            EXPECT_EQ(log.count("settings: "), 0u);
        }
        // The next set of the session writes the whole batch with it.
        store.setBoolForKey("SoundOn", true);
        std::map<std::string, std::string> expected = after;
        expected["SoundOn"] = "true";
        EXPECT_EQ(readFresh(), expected);
    }
    // Guards against a run in which the chosen operation never failed, where the checks in the
    // loop would have been skipped.
    EXPECT_GE(failures, 1);
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, KeyValueStoreFaultTest, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& p) {
                             // GoogleTest allows only letters, digits and underscores here, so the
                             // batch and operation names must keep to them; one case reads
                             // one_key_sync.
                             return std::string(p.param.batch.name) + "_" + p.param.operationName;
                         });

}  // namespace
