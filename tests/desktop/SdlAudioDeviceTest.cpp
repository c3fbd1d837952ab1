// SdlAudioDevice on SDL's dummy driver: decoding, voices, loop, pause, stop, finish, and files
// that cannot be played.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/DiskFileSystem.h"
#include "platform/desktop/SdlAudioDevice.h"

namespace pd {
namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        previous = FileSystem::setInstance(std::make_unique<DiskFileSystem>(
            std::string(PUPPYDAY_TEST_DATA_DIR) + "/engine/data", ::testing::TempDir()));
        resetLogOnce();
        oldSink = setLogSink([this](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
        std::string error;
        device = SdlAudioDevice::create(false, error);
        if (!device) GTEST_SKIP() << "no audio output: " << error;
    }
    void TearDown() override {
        device.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setLogSink(oldSink);
        FileSystem::setInstance(std::move(previous));
    }
    // Waits (real time: the mixer plays on its own thread) until `voice` finished.
    bool finishesWithin(uint32_t voice, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (device->isFinished(voice)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return device->isFinished(voice);
    }
    std::unique_ptr<FileSystem> previous;
    std::unique_ptr<SdlAudioDevice> device;
    LogSink oldSink;
    std::vector<std::string> lines;
};

TEST_F(SdlAudioDeviceTest, PlaysToTheEndOnceAndLoopsForever) {
    const uint32_t once = device->start("tone_44k_mono_cbr.mp3", false, 1.0f);
    const uint32_t loop = device->start("tone_22k_stereo_vbr.mp3", true, 0.5f);
    ASSERT_NE(once, 0u);
    ASSERT_NE(loop, 0u);
    EXPECT_NE(once, loop);
    EXPECT_FALSE(device->isFinished(once));
    EXPECT_TRUE(finishesWithin(once, 10.0));
    EXPECT_FALSE(device->isFinished(loop)) << "a loop never ends on its own";
    device->stop(loop);
    EXPECT_TRUE(device->isFinished(loop));
    device->stop(loop);  // twice is harmless
}

TEST_F(SdlAudioDeviceTest, PausedSoundsDoNotFinish) {
    const uint32_t voice = device->start("tone_44k_mono_cbr.mp3", false, 1.0f);
    ASSERT_NE(voice, 0u);
    device->pause(voice);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(device->isFinished(voice));
    device->resume(voice);
    EXPECT_TRUE(finishesWithin(voice, 10.0));
}

TEST_F(SdlAudioDeviceTest, UnplayableFilesGiveNoVoiceAndOneLogLine) {
    for (const char* file : {"missing.mp3", "not_an_mp3.mp3", "../engine/data/tone_44k_mono_cbr.mp3"}) {
        SCOPED_TRACE(file);
        lines.clear();
        EXPECT_EQ(device->start(file, false, 1.0f), 0u);
        EXPECT_EQ(device->start(file, true, 1.0f), 0u);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(file), std::string::npos);
    }
    EXPECT_TRUE(device->isFinished(12345));  // unknown voices read finished
}

TEST_F(SdlAudioDeviceTest, ManySoundsAtOnce) {
    std::vector<uint32_t> voices;
    for (int i = 0; i < SdlAudioDevice::kChannels; ++i) voices.push_back(device->start("tone_44k_mono_cbr.mp3", true, 1.0f));
    for (uint32_t v : voices) EXPECT_NE(v, 0u);
    lines.clear();
    EXPECT_EQ(device->start("tone_44k_mono_cbr.mp3", false, 1.0f), 0u) << "every channel is busy";
    EXPECT_EQ(lines.size(), 1u);
    device->stop(voices[3]);
    const uint32_t again = device->start("tone_44k_mono_cbr.mp3", false, 1.0f);
    EXPECT_NE(again, 0u);
    EXPECT_FALSE(device->isFinished(voices[4]));
}

}  // namespace
}  // namespace pd
