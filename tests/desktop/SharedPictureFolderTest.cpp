// SharedPictureFolder: a shared picture copied where the user can find it, never over a file
// already there, and refused for names that are not bare.
#include "platform/desktop/SharedPictureFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DiskFileSystem.h"
#include "tests/engine/TestSupport.h"

namespace pd {
namespace {

// Reads raw bytes. A file that cannot be opened gives an empty string, so comparing with the
// expected text also proves that the copy exists.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keeps two separate folders: `writable` holds what the game saved, and `pictures` stands for the
// user's own folder, where the copies go.
class SharedPictureFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both roots of the file system point at the same temporary folder, so the tests touch no
        // real assets or saves.
        previous = FileSystem::setInstance(std::make_unique<DiskFileSystem>(writable.path(), writable.path()));
        save("screenshot1.png", "first picture");
    }
    void TearDown() override { FileSystem::setInstance(std::move(previous)); }
    // Saving a name again replaces its content, which is how a test imitates a later run. A failed
    // ASSERT_TRUE leaves only this helper, though the test is still marked as failed.
    void save(const std::string& name, const std::string& text) {
        ASSERT_TRUE(
            FileSystem::instance().writeWritableAtomically(name, std::vector<uint8_t>(text.begin(), text.end())));
    }
    // Lies inside `pictures` and does not exist at first, so a successful share has to create it.
    std::string shelf() const { return pictures.path() + "/puppyday"; }

    pdtest::TempDir writable, pictures;
    std::unique_ptr<FileSystem> previous;
};

TEST_F(SharedPictureFolderTest, CopiesUnderItsNameAndNeverOverAnEarlierCopy) {
    SharedPictureFolder folder(shelf());
    std::string error;
    const std::string first = folder.share("screenshot1.png", error);
    EXPECT_EQ(first, shelf() + "/screenshot1.png") << error;
    EXPECT_EQ(readAll(first), "first picture");

    // A later run numbers its pictures from 1 again: the earlier copy stays as it was.
    save("screenshot1.png", "a later run's first picture");
    // The name is taken, so the number goes before the extension: screenshot1.png becomes
    // screenshot1-2.png.
    const std::string second = folder.share("screenshot1.png", error);
    EXPECT_EQ(second, shelf() + "/screenshot1-2.png") << error;
    // Both files are read back, because a correct path alone would not show that the earlier copy
    // kept its content.
    EXPECT_EQ(readAll(first), "first picture");
    EXPECT_EQ(readAll(second), "a later run's first picture");
}

TEST_F(SharedPictureFolderTest, LeavesOnlyWholePicturesTheUserCanOpen) {
    SharedPictureFolder folder(shelf());
    std::string error;
    ASSERT_NE(folder.share("screenshot1.png", error), "") << error;
    ASSERT_NE(folder.share("screenshot1.png", error), "") << error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shelf())) {
        names.push_back(entry.path().filename().string());
        const auto perms = entry.status().permissions();
        // Masks out a single bit, so whatever the group or others may do does not affect the
        // result.
        EXPECT_NE(perms & std::filesystem::perms::owner_read, std::filesystem::perms::none) << names.back();
        EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none) << names.back();
    }
    // Directory order is unspecified, so the names are sorted first. '-' comes before '.' in
    // ASCII, which puts screenshot1-2.png ahead of screenshot1.png.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"screenshot1-2.png", "screenshot1.png"})) << "no partial copy left";
}

TEST_F(SharedPictureFolderTest, RefusesWhatItCannotShare) {
    SharedPictureFolder folder(shelf());
    // These include a climb to the parent folder, an absolute path and a subfolder. The last of
    // these ends in the name of a picture that was saved, so its path alone must get it refused.
    const char* notBare[] = {"../settings.json", "/etc/passwd", "sub/screenshot1.png", "..", ""};
    for (const char* name : notBare) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(folder.share(name, error), "");
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // A bare name this time, so it passes the name check and fails on reading instead.
    EXPECT_EQ(folder.share("screenshot9.png", error), "") << "never saved";
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    // Checked after the refusals above and before any successful share, so the folder may be made
    // only once there is something to copy.
    EXPECT_FALSE(std::filesystem::exists(shelf())) << "nothing made for a refused share";

    // A folder that cannot be made: a file stands where it would go.
    std::ofstream(pictures.path() + "/blocked") << "a file";
    SharedPictureFolder blocked(pictures.path() + "/blocked/puppyday");
    // The picture itself exists, saved by SetUp, which leaves the folder as the only cause of
    // failure.
    EXPECT_EQ(blocked.share("screenshot1.png", error), "");
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

TEST(SharedPictureFolderDefault, IsInTheUsersPictures) {
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    // Copies are taken because setenv may invalidate what getenv returned. Later on, `home` and
    // `xdg` are only tested for null.
    const std::string saved[] = {home ? home : "", xdg ? xdg : ""};
    ::setenv("HOME", "/home/child", 1);
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(SharedPictureFolder::defaultFolder(), "/home/child/Pictures/puppyday");
    ::setenv("XDG_PICTURES_DIR", "/media/photos", 1);
    // An absolute XDG_PICTURES_DIR is used directly, without adding Pictures.
    EXPECT_EQ(SharedPictureFolder::defaultFolder(), "/media/photos/puppyday");
    ::setenv("XDG_PICTURES_DIR", "relative", 1);
    // A relative value is ignored and the folder under HOME is used again.
    EXPECT_EQ(SharedPictureFolder::defaultFolder(), "/home/child/Pictures/puppyday");
    // Reached even when a check above fails, since EXPECT does not leave the test. A variable that
    // was unset is unset again and not left empty.
    if (home)
        ::setenv("HOME", saved[0].c_str(), 1);
    else
        ::unsetenv("HOME");
    if (xdg)
        ::setenv("XDG_PICTURES_DIR", saved[1].c_str(), 1);
    else
        ::unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
}  // namespace pd
