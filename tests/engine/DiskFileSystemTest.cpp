/*
 * Runs the disk-backed file system against a temporary directory holding an assets folder, a data
 * folder and one file beside both, and checks what ends up on disk as well as what the calls
 * return. Reads must give the exact bytes or nullopt, writes must replace a file whole, and names
 * that could lead out of the two folders must be refused with a log line. The fixture builds a new
 * directory for each test, so its tests share no files.
 */
#include "engine/platform/DiskFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>

#include "tests/engine/TestSupport.h"

namespace {

using pdtest::bytesOf;
using pdtest::LogCapture;
using pdtest::TempDir;

struct BareNameCase {
    const char* label;
    std::string name;
    bool bare;
};

// The accepted names show that only the whole names . and .. are special: ..hidden and ... begin
// with dots yet pass. A backslash is refused even though POSIX allows it in a file name. The NUL
// case gives its length, 3, since a plain literal would end at the a and pass as bare.
const BareNameCase kBareNames[] = {
    {"plain", "settings.kv", true},
    {"blank inside", "a b.png", true},
    {"starts with dots", "..hidden", true},
    {"three dots", "...", true},
    {"empty", "", false},
    {"dot", ".", false},
    {"dot dot", "..", false},
    {"parent", "../settings.kv", false},
    {"nested", "a/b.png", false},
    {"absolute", "/etc/passwd", false},
    {"trailing slash", "dir/", false},
    {"backslash", "..\\up.png", false},
    {"NUL inside", std::string("a\0b", 3), false},
};

TEST(DiskFileSystemTest, IsBareFileNameAcceptsOnlyPlainNames) {
    for (const BareNameCase& c : kBareNames) EXPECT_EQ(pd::isBareFileName(c.name), c.bare) << c.label;
}

class DiskFileSystemFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "assets");
        pdtest::writeFileBytes(dir / "assets/V1BG.png", bytesOf("picture"));
        // It lies beside both folders, so ../secret would reach it from either one.
        pdtest::writeFileBytes(dir / "secret", bytesOf("outside"));
    }
    std::string writable() const { return dir / "data/"; }

    // Must be declared before fs, whose initializer uses it; members are destroyed in reverse, so
    // the directory also outlives the file system.
    TempDir dir;
    pd::DiskFileSystem fs{dir / "assets", dir / "data"};
};

TEST_F(DiskFileSystemFiles, ReadsAssetsByBareName) {
    EXPECT_EQ(fs.readAsset("V1BG.png"), bytesOf("picture"));
    EXPECT_TRUE(fs.assetExists("V1BG.png"));
    EXPECT_EQ(fs.readAsset("missing.png"), std::nullopt);
    EXPECT_FALSE(fs.assetExists("missing.png"));
}

TEST_F(DiskFileSystemFiles, WritablePathIsCreatedWithItsParents) {
    pd::DiskFileSystem nested(dir / "assets", dir / "x/y/z");
    EXPECT_EQ(nested.getWritablePath(), dir / "x/y/z/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "x/y/z"));
}

TEST_F(DiskFileSystemFiles, WriteThenReadBack) {
    ASSERT_TRUE(fs.writeWritableAtomically("screenshot1.png", bytesOf("first")));
    ASSERT_TRUE(fs.writeWritableAtomically("screenshot1.png", bytesOf("second, longer")));
    EXPECT_EQ(fs.readWritable("screenshot1.png"), bytesOf("second, longer"));
    EXPECT_TRUE(fs.writableExists("screenshot1.png"));
    EXPECT_EQ(pdtest::listDir(writable()), std::vector<std::string>{"screenshot1.png"});
}

// Opening a FIFO for reading normally blocks until a writer opens it, so a plain read here could
// hang the program. Running each read on a thread with a time limit turns that into a failure.
TEST_F(DiskFileSystemFiles, AFifoOrADirectoryNamedLikeAFileIsRefusedWithoutWaiting) {
    std::filesystem::create_directories(dir / "data");
    ASSERT_EQ(::mkfifo((dir / "assets/arial.ttf").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "data/settings.kv").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "assets/V2BG.png");
    struct Read {
        const char* what;
        std::string path;  // what to open for writing should the read hang, so the test ends
        std::function<std::optional<std::vector<uint8_t>>()> read;
    };
    const Read reads[] = {
        {"a FIFO asset", dir / "assets/arial.ttf", [this] { return fs.readAsset("arial.ttf"); }},
        {"a FIFO settings file", dir / "data/settings.kv", [this] { return fs.readWritable("settings.kv"); }},
        {"a directory asset", "", [this] { return fs.readAsset("V2BG.png"); }},
    };
    for (const Read& r : reads) {
        LogCapture log;
        // launch::async forces a separate thread; a deferred task would run only inside get(), and
        // wait_for would never report it ready.
        auto pending = std::async(std::launch::async, r.read);
        if (pending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << r.what << ": the read waits for a writer";
            // Opening the write end releases a reader stuck in its open, and closing it gives that
            // reader end of file; without this, get() below would block for good. O_NONBLOCK makes
            // the open fail at once when no reader is there, hence the check on the descriptor.
            const int unblock = ::open(r.path.c_str(), O_WRONLY | O_NONBLOCK);
            if (unblock >= 0) ::close(unblock);
        }
        EXPECT_EQ(pending.get(), std::nullopt) << r.what;
        EXPECT_EQ(log.count("not a regular file"), 1u) << r.what;
    }
}

TEST_F(DiskFileSystemFiles, NamesThatAreNotBareAreRefusedAndLogged) {
    const std::vector<std::string> escapes = {"../secret", "../assets/V1BG.png", dir / "secret", "", ".."};
    for (const std::string& name : escapes) {
        LogCapture log;
        EXPECT_EQ(fs.readAsset(name), std::nullopt) << name;
        EXPECT_FALSE(fs.assetExists(name)) << name;
        EXPECT_EQ(fs.readWritable(name), std::nullopt) << name;
        EXPECT_FALSE(fs.writableExists(name)) << name;
        EXPECT_FALSE(fs.writeWritableAtomically(name, bytesOf("overwritten"))) << name;
        EXPECT_FALSE(fs.renameWritable(name, "stolen")) << name;
        // Six calls, one line each: the existence checks log a refusal too instead of just
        // returning false.
        EXPECT_EQ(log.count("refused"), 6u) << name;
    }
    EXPECT_EQ(pdtest::readFileBytes(dir / "secret"), bytesOf("outside"));
    EXPECT_FALSE(fs.writableExists("stolen"));
}

TEST_F(DiskFileSystemFiles, CrashAtAnyByteLeavesTheOldContents) {
    const std::vector<uint8_t> before = bytesOf("old contents\n");
    const std::vector<uint8_t> after = bytesOf("the new contents, a little longer\n");
    // The new contents are 34 bytes, so the cut runs from 0 to 34. The last round writes every
    // byte and still counts as a crash, because the new file has not yet taken the old one's
    // place.
    for (size_t cut = 0; cut <= after.size(); ++cut) {
        // A successful write also clears what the previous "crash" left behind.
        ASSERT_TRUE(fs.writeWritableAtomically("settings.kv", before));
        ASSERT_EQ(pdtest::listDir(writable()), std::vector<std::string>{"settings.kv"}) << cut;

        // Affects one write only: the first write of the next round succeeds without any reset.
        fs.simulateCrashAfterBytes(cut);
        EXPECT_FALSE(fs.writeWritableAtomically("settings.kv", after));
        EXPECT_EQ(fs.readWritable("settings.kv"), before) << cut;

        const std::vector<std::string> names = pdtest::listDir(writable());
        ASSERT_EQ(names.size(), 2u) << cut;
        EXPECT_EQ(names[0].rfind(pd::DiskFileSystem::temporaryPrefix("settings.kv"), 0), 0u);
        EXPECT_EQ(std::filesystem::file_size(writable() + names[0]), cut);
    }
    ASSERT_TRUE(fs.writeWritableAtomically("settings.kv", after));
    EXPECT_EQ(fs.readWritable("settings.kv"), after);
    EXPECT_EQ(pdtest::listDir(writable()), std::vector<std::string>{"settings.kv"});
}

TEST_F(DiskFileSystemFiles, RenameNeverReplacesAnExistingFile) {
    ASSERT_TRUE(fs.writeWritableAtomically("a", bytesOf("A")));
    ASSERT_TRUE(fs.writeWritableAtomically("b", bytesOf("B")));
    LogCapture log;
    // A plain POSIX rename would silently replace b, so the refusal has to come from the file
    // system class.
    EXPECT_FALSE(fs.renameWritable("a", "b"));
    EXPECT_EQ(log.count("exists"), 1u);
    EXPECT_EQ(fs.readWritable("a"), bytesOf("A"));
    EXPECT_EQ(fs.readWritable("b"), bytesOf("B"));

    EXPECT_TRUE(fs.renameWritable("a", "c"));
    EXPECT_FALSE(fs.writableExists("a"));
    EXPECT_EQ(fs.readWritable("c"), bytesOf("A"));
    EXPECT_FALSE(fs.renameWritable("missing", "d"));
}

TEST_F(DiskFileSystemFiles, AWritableDirectoryThatCannotExistFailsTheWrite) {
    pdtest::writeFileBytes(dir / "plainfile", bytesOf("x"));
    pd::DiskFileSystem blocked(dir / "assets", dir / "plainfile/data");
    LogCapture log;
    EXPECT_FALSE(blocked.writeWritableAtomically("settings.kv", bytesOf("v")));
    EXPECT_FALSE(log.lines().empty());
}

// Saves an environment variable and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the setenv or unsetenv below may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    // No value means the variable was not set, which the destructor restores with unsetenv; a
    // variable set to nothing is held as an empty string.
    std::optional<std::string> old_;
};

TEST(DiskFileSystemTest, DefaultWritableDirectoryFollowsTheUsersDataHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // A trailing slash is not doubled, and an unset, empty or relative data home falls back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/kid", "/home/kid", "/data/kid/puppyday/"},
        {"/data/kid/", "/home/kid", "/data/kid/puppyday/"},
        {nullptr, "/home/kid", "/home/kid/.local/share/puppyday/"},
        {"", "/home/kid", "/home/kid/.local/share/puppyday/"},
        {"relative/dir", "/home/kid", "/home/kid/.local/share/puppyday/"},
    };
    for (const Case& c : cases) {
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(pd::DiskFileSystem::defaultWritableDirectory(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

}  // namespace
