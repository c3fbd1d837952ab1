// A screen whose files are still on their way (a browser page streaming the assets in) is
// waited for behind a bar, never built on missing files: after the splash, on the way to the map
// and into an activity. Short sounds on such files are dropped quietly.
#include "scenes/front/WaitingScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonDataCache.h"
#include "platform/headless/HeadlessDriver.h"
#include "scenes/ScenePictures.h"
#include "scenes/SceneRoutes.h"
#include "state/Globals.h"
#include "tests/engine/TestSupport.h"
#include "tests/game/FrontEndTestSupport.h"

namespace {

// The host's side of streaming: the assets of the file system it wraps, less those still on
// their way, which read as missing and arriving until they "arrive". The texture cache's worker
// reads through it too, hence the lock.
class StreamingFiles : public pd::FileSystem {
public:
    void wrap(std::unique_ptr<pd::FileSystem> all) { all_ = std::move(all); }
    std::unique_ptr<pd::FileSystem> takeBack() { return std::move(all_); }

    void hold(const std::vector<std::string>& names) {
        std::lock_guard<std::mutex> lock(mutex_);
        onTheirWay_.insert(names.begin(), names.end());
    }
    void arrive(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        onTheirWay_.erase(name);
    }
    void arriveAll() {
        std::lock_guard<std::mutex> lock(mutex_);
        onTheirWay_.clear();
    }
    std::vector<std::string> held() {
        std::lock_guard<std::mutex> lock(mutex_);
        return {onTheirWay_.begin(), onTheirWay_.end()};
    }

    std::optional<std::vector<uint8_t>> readAsset(const std::string& name) override {
        if (isArriving(name)) return std::nullopt;
        return all_->readAsset(name);
    }
    bool assetExists(const std::string& name) override { return !isArriving(name) && all_->assetExists(name); }
    bool isArriving(const std::string& name) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return onTheirWay_.count(name) != 0;
    }
    std::string getWritablePath() override { return all_->getWritablePath(); }
    std::optional<std::vector<uint8_t>> readWritable(const std::string& name) override {
        return all_->readWritable(name);
    }
    bool writeWritableAtomically(const std::string& name, const std::vector<uint8_t>& bytes) override {
        return all_->writeWritableAtomically(name, bytes);
    }
    bool renameWritable(const std::string& from, const std::string& to) override {
        return all_->renameWritable(from, to);
    }
    bool writableExists(const std::string& name) override { return all_->writableExists(name); }

private:
    std::unique_ptr<pd::FileSystem> all_;
    std::mutex mutex_;
    std::set<std::string> onTheirWay_;
};

class WaitingScreenTest : public fronttest::FrontEndTest {
protected:
    void SetUp() override {
        fronttest::FrontEndTest::SetUp();
        auto streaming = std::make_unique<StreamingFiles>();
        files = streaming.get();
        files->wrap(pd::FileSystem::setInstance(std::move(streaming)));
    }
    void TearDown() override {
        // Nothing may still be reading through the streaming files when they go.
        pd::TextureCache::instance().finishPreloads();
        pd::SkeletonDataCache::instance().finishPreloads();
        pd::FileSystem::setInstance(files->takeBack());
    }

    void hold(const std::string& sceneName) { files->hold(ScenePictures::filesOf(sceneName)); }
    WaitingScreen* waiting() const {
        pd::Scene* scene = pd::Director::instance().getRunningScene();
        return scene ? dynamic_cast<WaitingScreen*>(screenLayer(scene)) : nullptr;
    }

    StreamingFiles* files = nullptr;
};

// The splash runs its own time, then waits for the title's files with a bar that fills as they
// come, and opens the title once the last is here, without a word of complaint in the log.
TEST_F(WaitingScreenTest, TheSplashWaitsForTheTitlesFilesWithAFillingBar) {
    pdtest::LogCapture log;
    hold("HelloWorld");
    const std::vector<std::string> held = files->held();
    ASSERT_GE(held.size(), 2u);
    driver->advance(10.5);
    ASSERT_EQ(driver->runningSceneName(), "WaitingScreen");
    ASSERT_NE(waiting(), nullptr);
    EXPECT_EQ(waiting()->awaited(), "HelloWorld");
    EXPECT_FLOAT_EQ(waiting()->percentage(), 0.0f);

    files->arrive(held[0]);
    driver->advance(0.2);
    ASSERT_EQ(driver->runningSceneName(), "WaitingScreen") << "one file is not all of them";
    const float part = waiting()->percentage();
    EXPECT_GT(part, 0.0f);
    EXPECT_LT(part, 100.0f);

    files->arriveAll();
    driver->advance(1.5);
    EXPECT_EQ(driver->runningSceneName(), "HelloWorld");
    EXPECT_EQ(log.count("cannot") + log.count("missing"), 0u) << ::testing::PrintToString(log.lines());
}

// Every way into a screen whose files are on their way waits for them: the title's play button
// (the map), a pick on the map (its route's activity), the transit screen (the route again).
struct Gate {
    const char* name;
    const char* awaited;
    int levelNo;  // the route the gate takes, or -1 for the title's play button
};
// Cases print by name in test listings, not as raw bytes.
void PrintTo(const Gate& c, std::ostream* os) { *os << c.name; }

class WaitingScreenGateTest : public WaitingScreenTest, public ::testing::WithParamInterface<Gate> {
protected:
    static pd::Scene* through(const Gate& gate) {
        if (gate.levelNo >= 0) return WaitingScreen::sceneForLevelOrWait(gate.levelNo);
        return WaitingScreen::sceneOrWait(gate.awaited, [] { return createSceneNamed("LevelScreen"); });
    }
};

TEST_P(WaitingScreenGateTest, WaitsForTheScreensFilesThenOpensIt) {
    const Gate gate = GetParam();
    hold(gate.awaited);
    pd::Scene* scene = through(gate);
    ASSERT_NE(scene, nullptr);
    pd::Director::instance().replaceScene(scene);
    driver->frames(2);
    ASSERT_EQ(driver->runningSceneName(), "WaitingScreen");
    files->arriveAll();
    driver->advance(0.5);
    EXPECT_EQ(driver->runningSceneName(), gate.awaited);
}

// A screen whose files are all here opens at once: no waiting screen between.
TEST_P(WaitingScreenGateTest, OpensAtOnceWhenNothingIsOnItsWay) {
    const Gate gate = GetParam();
    pd::Scene* scene = through(gate);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(screenName(scene), gate.awaited);
}

constexpr Gate kGates[] = {
    {"TheMapFromTheTitle", "LevelScreen", -1},
    {"TheRoomFromAPick", "View1", 2},
    {"TheRaceFromThePick", "View6", 7},
};

INSTANTIATE_TEST_SUITE_P(Gates, WaitingScreenGateTest, ::testing::ValuesIn(kGates),
                         [](const ::testing::TestParamInfo<Gate>& param) { return std::string(param.param.name); });

// A short sound on a file still on its way is dropped without a word (the page's music, a loop,
// waits for its file in the browser: the library test shows it).
TEST_F(WaitingScreenTest, ShortSoundsOnFilesOnTheirWayAreDroppedQuietly) {
    pdtest::LogCapture log;
    pd::AudioEngine& audio = pd::AudioEngine::instance();
    audio.stopAll();
    files->hold({"Click1.mp3"});
    audio.play2d("Click1.mp3", false, 1.0f);
    EXPECT_TRUE(audio.activeSounds().empty());
    EXPECT_EQ(log.count("Click1.mp3"), 0u) << "dropped without a word";
    files->arriveAll();
    const int kept = audio.play2d("Click1.mp3", false, 1.0f);
    bool found = false;
    for (const pd::AudioEngine::SoundInfo& s : audio.activeSounds()) found = found || s.id == kept;
    EXPECT_TRUE(found) << "once here, the sound plays";
}

}  // namespace
