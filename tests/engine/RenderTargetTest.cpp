// RenderTarget: saving a picture as PNG into the writable directory, its failures (a failing
// disk at every point, a crash mid-write), and a saved picture read back as a texture (here on
// the counting renderer; pixels are the GL tests').
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Director.h"
#include "engine/platform/DiskFileSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/TestSupport.h"
#include "tests/support/FailingFileSystem.h"

namespace pd {
namespace {

// Gives each test its own asset and writable directories behind a real disk file system, and a
// director whose design space matches its surface. The file system, director and texture cache are
// shared by the whole process, so whatever SetUp installs TearDown has to take out again.
class RenderTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // setInstance hands back the file system that was installed before; it is kept so that
        // TearDown can restore it.
        previous = FileSystem::setInstance(std::make_unique<DiskFileSystem>(assets.path(), writable.path()));
        // The reset comes first, so that the sizes and the renderer set below are not wiped by it.
        Director::instance().reset();
        Director::instance().setSurfaceSize({1024, 768});
        Director::instance().setDesignResolutionSize({1024, 768});
        Director::instance().setRenderer(&renderer);
        // One test counts a message that is expected exactly once, so what earlier tests have
        // already logged must not suppress it here.
        resetLogOnce();
    }
    void TearDown() override {
        // The renderer is a member of this fixture and dies with it, so the director has to let go
        // of it first.
        Director::instance().setRenderer(nullptr);
        Director::instance().reset();
        TextureCache::instance().releaseAll();
        AutoreleasePool::instance().drain();
        FileSystem::setInstance(std::move(previous));
    }
    pdtest::TempDir assets, writable;
    std::unique_ptr<FileSystem> previous;
    NullRenderer renderer;
    pdtest::LogCapture logs;
};

TEST_F(RenderTargetTest, SavesAPngOfItsSizeThatLoadsBackAsATexture) {
    RenderTarget* target = RenderTarget::create(1310, 768);
    ASSERT_NE(target, nullptr);
    // Half of the 1024 x 768 design size. The target is wider than that, so its edges lie outside
    // the view while its centre does not move.
    EXPECT_EQ(target->getPosition(), (Vec2{512, 384})) << "centred on the visible area";
    ASSERT_TRUE(target->begin());
    Sprite* node = Sprite::create();
    target->drawNode(node);
    target->end();
    // Four bytes per pixel, one for each channel.
    ASSERT_EQ(target->getPixels().size(), 1310u * 768u * 4u);
    EXPECT_FALSE(target->hasDrawnPicture()) << "the counting renderer only clears";
    ASSERT_TRUE(target->saveToFile("screenshot1.png"));
    // Comparing the whole listing also proves that no temporary file was left beside the picture.
    EXPECT_EQ(pdtest::listDir(writable.path()), std::vector<std::string>{"screenshot1.png"});

    // The cache is asked by full path, while saveToFile takes a bare name inside the writable
    // directory.
    const std::string path = FileSystem::instance().getWritablePath() + "screenshot1.png";
    Texture* saved = TextureCache::instance().getTexture(path);
    EXPECT_FALSE(saved->isPlaceholder());
    EXPECT_EQ(saved->getPixelsWide(), 1310);
    EXPECT_EQ(saved->getPixelsHigh(), 768);
    // Byte 3 is the alpha of the first pixel.
    EXPECT_EQ(saved->getPixels()[3], 0) << "transparent where nothing was drawn";

    // Saving again under the same name makes the next load read the new file.
    RefPtr<Texture> old(saved);
    RenderTarget* second = RenderTarget::create(10, 10);
    ASSERT_TRUE(second->begin(Color4F{1, 0, 0, 1}));
    second->end();
    ASSERT_TRUE(second->saveToFile("screenshot1.png"));
    Texture* reloaded = TextureCache::instance().getTexture(path);
    // The RefPtr still holds the old texture, so its address cannot be reused, and a different
    // pointer really means a new object.
    EXPECT_NE(reloaded, old.get());
    EXPECT_EQ(reloaded->getPixelsWide(), 10);
    EXPECT_EQ(reloaded->getPixels()[0], 255);
}

// Saving in the background writes the same file, forgets the cached texture at once, and a
// saved picture released after upload reads itself back from that file.
TEST_F(RenderTargetTest, SavesInTheBackgroundAndTheSavedPictureReadsItselfBack) {
    const std::string path = FileSystem::instance().getWritablePath() + "screenshot2.png";
    // Green and 8 wide, against red and 10 wide for the second picture, so both the size and the
    // first bytes tell which file a texture came from.
    RenderTarget* first = RenderTarget::create(8, 4);
    ASSERT_TRUE(first->begin(Color4F{0, 1, 0, 1}));
    first->end();
    ASSERT_TRUE(first->saveToFile("screenshot2.png"));
    // Loading the first picture puts its path into the cache; without this, the check that the
    // path is forgotten would pass for nothing.
    RefPtr<Texture> old(TextureCache::instance().getTexture(path));

    RenderTarget* target = RenderTarget::create(10, 6);
    ASSERT_TRUE(target->begin(Color4F{1, 0, 0, 1}));
    target->end();
    std::future<bool> saving = target->saveToFileInBackground("screenshot2.png");
    EXPECT_FALSE(TextureCache::instance().contains(path)) << "the older picture is forgotten at once";
    // get() waits for the background write to end. The file may be loaded only after that, and the
    // result tells whether it was saved.
    ASSERT_TRUE(saving.get());
    Texture* saved = TextureCache::instance().getTexture(path);
    ASSERT_EQ(saved->getPixelsWide(), 10);
    EXPECT_EQ(saved->getPixels()[0], 255);
    EXPECT_EQ(saved->getPixels()[1], 0);

    ASSERT_TRUE(saved->isReloadable());
    // A copy, not a reference, because the next line drops the texture's own pixels and the
    // reloaded ones are compared with these.
    const std::vector<uint8_t> pixels = saved->getPixels();
    saved->releasePixels();
    ASSERT_TRUE(TextureCache::instance().reloadPixels(*saved));
    EXPECT_EQ(saved->getPixels(), pixels);

    // What cannot be saved is known at once.
    EXPECT_FALSE(target->saveToFileInBackground("../up.png").get());
    // This target was never begun, so it has no pixels to write and the future yields false.
    EXPECT_FALSE(RenderTarget::create(4, 4)->saveToFileInBackground("nothing_drawn.png").get());
    EXPECT_EQ(pdtest::listDir(writable.path()), std::vector<std::string>{"screenshot2.png"});
}

TEST_F(RenderTargetTest, RefusesWhatItCannotDo) {
    EXPECT_EQ(RenderTarget::create(0, 768), nullptr);
    // One past the limit, the smallest side that has to be refused.
    EXPECT_EQ(RenderTarget::create(100, RenderTarget::kMaxSide + 1), nullptr);

    RenderTarget* target = RenderTarget::create(4, 4);
    // Before any begin and end there is no picture, so even a good name fails.
    EXPECT_FALSE(target->saveToFile("nothing_drawn.png"));
    ASSERT_TRUE(target->begin());
    target->end();
    // Only a plain file name is accepted: an empty one, a parent directory, a subdirectory and an
    // absolute path are each refused, although the target now has a picture to save.
    for (const char* bad : {"", "../up.png", "dir/x.png", "..", "/abs.png"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(target->saveToFile(bad));
    }
    EXPECT_TRUE(pdtest::listDir(writable.path()).empty());

    // A target can still be created without a renderer, but begin fails. The calls after it must
    // cope with that: end does no harm and saving reports false.
    Director::instance().setRenderer(nullptr);
    RenderTarget* orphan = RenderTarget::create(4, 4);
    EXPECT_FALSE(orphan->begin());
    orphan->end();
    EXPECT_FALSE(orphan->saveToFile("orphan.png"));
    // Three calls on the orphan give one line in the log, not one each.
    EXPECT_EQ(logs.count("no renderer"), 1u);
}

// --- A failing disk ------------------------------------------------------------------------

// The name the share request hands the host holds no picture or a whole one, never a part:
// what is there must decode, and be exactly the old or the new file.
class PhotoFaultTest : public RenderTargetTest {
protected:
    static constexpr const char* kName = "screenshot1.png";

    // A picture of `width` x 4 in one colour, saved without faults; its file's bytes.
    std::vector<uint8_t> savedPicture(int width) {
        RenderTarget* target = RenderTarget::create(width, 4);
        EXPECT_TRUE(target->begin(Color4F{1, 0, 0, 1}));
        target->end();
        EXPECT_TRUE(target->saveToFile(kName));
        return pdtest::readFileBytes(writable / kName);
    }
    // What the name holds now, and that it is a whole picture when it holds anything.
    std::optional<std::vector<uint8_t>> shared() {
        // No file is a valid state and is kept apart from an empty file, which would go on to the
        // decoder and fail there.
        if (!std::filesystem::exists(writable / kName)) return std::nullopt;
        std::vector<uint8_t> bytes = pdtest::readFileBytes(writable / kName);
        int width = 0, height = 0;
        std::string error;
        EXPECT_TRUE(TextureCache::decode(bytes, width, height, error)) << error;
        return bytes;
    }
    // Any file in the directory other than the picture itself counts as a leftover, whatever its
    // name.
    std::vector<std::string> temporaries() {
        std::vector<std::string> found;
        for (const std::string& file : pdtest::listDir(writable.path())) {
            if (file != kName) found.push_back(file);
        }
        return found;
    }
};

TEST_F(PhotoFaultTest, AFailureAtAnyWriteSyncRenameOrCloseLeavesTheOldOrTheNewPicture) {
    const std::pair<pdtest::FailingFileSystem::Operation, const char*> operations[] = {
        {pdtest::FailingFileSystem::Operation::Write, "write"},
        {pdtest::FailingFileSystem::Operation::Sync, "sync"},
        {pdtest::FailingFileSystem::Operation::Rename, "rename"},
        {pdtest::FailingFileSystem::Operation::Close, "close"}};
    // The reference for a finished save: the same size and colour as the picture drawn in the
    // loop, so their bytes can be compared.
    const std::vector<uint8_t> newer = savedPicture(12);
    for (const bool earlier : {false, true}) {
        for (const auto& [operation, operationName] : operations) {
            // n picks which operation of the chosen kind fails, counting from 1, so each step of
            // the save gets its turn.
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(earlier ? "over an earlier picture, " : "the first picture, ") +
                             operationName + " number " + std::to_string(n) + " fails");
                // Clears the result of the previous pass, so each pass starts from no picture or
                // from a freshly saved older one.
                std::filesystem::remove(writable / kName);
                const std::optional<std::vector<uint8_t>> older =
                    earlier ? std::optional<std::vector<uint8_t>>(savedPicture(6)) : std::nullopt;
                RenderTarget* target = RenderTarget::create(12, 4);
                ASSERT_TRUE(target->begin(Color4F{1, 0, 0, 1}));
                target->end();
                auto failing = std::make_unique<pdtest::FailingFileSystem>(writable.path(), operation, n);
                pdtest::FailingFileSystem* faulty = failing.get();
                auto healthy = FileSystem::setInstance(std::move(failing));
                // Waiting here keeps the whole background save inside the time its file system is
                // installed.
                const bool saved = target->saveToFileInBackground(kName).get();
                FileSystem::setInstance(std::move(healthy));
                if (!faulty->failed()) break;
                const std::optional<std::vector<uint8_t>> now = shared();
                // For a first picture, older holds no value, so a missing file counts as the old
                // state.
                EXPECT_TRUE(now == older || now == newer);
                // This binds both ways: success with the old bytes is wrong, and so is a reported
                // failure when the new picture is already in place.
                EXPECT_EQ(saved, now == newer) << "a picture reported saved is the new one";
                // A failed operation leaves the program running, so the save has to remove its own
                // temporary file, unlike after a crash.
                EXPECT_TRUE(temporaries().empty());
            }
        }
    }
}

TEST_F(PhotoFaultTest, ACrashMidWriteLeavesNoPartUnderTheNameAndTheNextSaveClearsItUp) {
    const std::vector<uint8_t> older = savedPicture(6);
    // From nothing written to far more than a 12 x 4 picture takes. With the last value the
    // content is written in full, yet the save must still fail and leave the name untouched.
    for (const size_t cut : {size_t{0}, size_t{8}, size_t{40}, size_t{100000}}) {
        SCOPED_TRACE("crash after " + std::to_string(cut) + " bytes");
        auto disk = std::make_unique<DiskFileSystem>(writable.path(), writable.path());
        disk->simulateCrashAfterBytes(cut);
        auto healthy = FileSystem::setInstance(std::move(disk));
        RenderTarget* target = RenderTarget::create(12, 4);
        ASSERT_TRUE(target->begin(Color4F{0, 0, 1, 1}));
        target->end();
        EXPECT_FALSE(target->saveToFileInBackground(kName).get());
        FileSystem::setInstance(std::move(healthy));
        // The older picture must still be there unchanged; a missing file gives no value and would
        // fail this comparison too.
        EXPECT_EQ(shared(), older);
        // The count stays at 1 through all four crashes, so leftovers of earlier passes do not
        // pile up.
        EXPECT_EQ(temporaries().size(), 1u) << "the dead writer's part stays beside it";
    }
    // The next launch's save of the name removes what the crashed writes left.
    const std::vector<uint8_t> newer = savedPicture(12);
    EXPECT_EQ(shared(), newer);
    EXPECT_TRUE(temporaries().empty());
}

}  // namespace
}  // namespace pd
