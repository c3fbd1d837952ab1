// SdlAudioDevice on SDL's dummy driver: decoding, voices, loop, pause, stop, finish, and files
// that cannot be played; on its disk driver, what the mixer writes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DiskFileSystem.h"
#include "platform/desktop/SdlAudioDevice.h"

namespace pd {
namespace {

// Runs a real device with its mixer thread and collects the log messages in `lines`, so a test can
// count what a failed start reports.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        previous = FileSystem::setInstance(std::make_unique<DiskFileSystem>(
            std::string(PUPPYDAY_TEST_DATA_DIR) + "/engine/data", ::testing::TempDir()));
        // A file reported in an earlier test has to be reported again here, because some tests
        // count the lines.
        resetLogOnce();
        oldSink = setLogSink([this](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
        std::string error;
        device = SdlAudioDevice::create(false, error);
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, with
        // `device` null.
        if (!device) GTEST_SKIP() << "no audio output: " << error;
    }
    void TearDown() override {
        // The device goes first, while SDL's audio, the log sink and the file system it was
        // created with are still in place. The sink must be put back too, since it captures this
        // fixture.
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
        // One last look after the deadline catches a voice that ended during the final sleep.
        return device->isFinished(voice);
    }
    std::unique_ptr<FileSystem> previous;
    std::unique_ptr<SdlAudioDevice> device;
    // The sink that was active before SetUp, put back by TearDown.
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
    // Ten seconds is only an upper limit for a half-second tone. The wait returns soon after the
    // voice ends.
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

// The third name leads back to a file that exists, so it must be refused for climbing out of the
// asset folder and not for being absent.
TEST_F(SdlAudioDeviceTest, UnplayableFilesGiveNoVoiceAndOneLogLine) {
    for (const char* file : {"missing.mp3", "not_an_mp3.mp3", "../engine/data/tone_44k_mono_cbr.mp3"}) {
        SCOPED_TRACE(file);
        // Cleared for each file, so the count below covers two failed starts of the same file: the
        // first logs and the second stays quiet.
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
    // Loops are used because they hold their channels until stopped. One-shot tones could end and
    // free a channel before the extra start is tried.
    for (int i = 0; i < SdlAudioDevice::kChannels; ++i)
        voices.push_back(device->start("tone_44k_mono_cbr.mp3", true, 1.0f));
    for (uint32_t v : voices) EXPECT_NE(v, 0u);
    lines.clear();
    EXPECT_EQ(device->start("tone_44k_mono_cbr.mp3", false, 1.0f), 0u) << "every channel is busy";
    EXPECT_EQ(lines.size(), 1u);
    // Stopping one voice must free exactly what the next start needs. The check on voices[4] shows
    // that a neighbouring loop was left playing.
    device->stop(voices[3]);
    const uint32_t again = device->start("tone_44k_mono_cbr.mp3", false, 1.0f);
    EXPECT_NE(again, 0u);
    EXPECT_FALSE(device->isFinished(voices[4]));
}

// The desktop decodes the music on another thread while its first frames run, then hands it in.
TEST_F(SdlAudioDeviceTest, ASoundDecodedAheadOnAnotherThreadStartsWithoutDecoding) {
    // Only the worker writes to this before the join and only the test reads it afterwards, so it
    // needs no lock.
    std::vector<SdlAudioDevice::Decoded> decoded;
    std::thread worker([&] {
        for (const char* file : {"tone_22k_stereo_vbr.mp3", "not_an_mp3.mp3", "missing.mp3"}) {
            decoded.push_back(SdlAudioDevice::decode(file));
        }
    });
    worker.join();
    ASSERT_EQ(decoded.size(), 3u);
    EXPECT_TRUE(decoded[0].error.empty()) << decoded[0].error;
    // Channels and rate are those of the file itself, not the 44.1 kHz stereo that the mixer puts
    // out.
    EXPECT_EQ(decoded[0].channels, 2);
    EXPECT_EQ(decoded[0].rate, 22050);
    EXPECT_FALSE(decoded[1].error.empty());
    EXPECT_EQ(decoded[2].error, "missing");
    // Failed results are handed in as well. Neither decoding nor adding them logs anything, which
    // the empty `lines` below confirms.
    for (SdlAudioDevice::Decoded& d : decoded) device->addDecoded(std::move(d));
    EXPECT_TRUE(device->hasSound("tone_22k_stereo_vbr.mp3"));
    EXPECT_FALSE(device->hasSound("not_an_mp3.mp3")) << "a failure waits for its first start, which logs it";
    EXPECT_TRUE(lines.empty());

    const uint32_t voice = device->start("tone_22k_stereo_vbr.mp3", false, 1.0f);
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(finishesWithin(voice, 10.0));
    EXPECT_EQ(device->start("not_an_mp3.mp3", false, 1.0f), 0u);
    // The one line comes from the failed start, so starting the decoded sound logged nothing.
    EXPECT_EQ(lines.size(), 1u);
}

// What the mixer hands to SDL, written to a file by SDL's disk driver: 16-bit stereo at 44.1 kHz.
class SdlAudioDeviceOutput : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // Copied at once, because the setenv below may invalidate the pointer that getenv
        // returned.
        oldDriver = driver ? driver : "";
        // Overwrites, unlike the other fixture: these tests read the file that the disk driver
        // writes, so no other driver will do.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as the mixer can go
        previous = FileSystem::setInstance(std::make_unique<DiskFileSystem>(
            std::string(PUPPYDAY_TEST_DATA_DIR) + "/engine/data", ::testing::TempDir()));
    }
    void TearDown() override {
        FileSystem::setInstance(std::move(previous));
        // An empty copy stands for a variable that was not set, so it is removed again.
        if (oldDriver.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
        }
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    // Plays the half-second mono tone once and returns every sample the device wrote.
    std::vector<int16_t> play(float volume, bool muted, bool pauseAtOnce = false) {
        // The process id keeps test programs run side by side out of each other's files.
        const std::string file =
            ::testing::TempDir() + "/mixed-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".raw";
        // Has to be set before the device is created, because SDL's disk driver looks up its
        // output file when it opens.
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        std::string error;
        std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::create(muted, error);
        if (!device) {
            // ASSERT macros cannot be used in a function that returns a value. Recording the
            // failure matters because the empty result would otherwise pass for silence in the
            // muted and paused checks.
            ADD_FAILURE() << "no disk audio: " << error;
            return {};
        }
        const uint32_t voice = device->start("tone_44k_mono_cbr.mp3", false, volume);
        if (pauseAtOnce) device->pause(voice);
        // A paused sound never finishes: a second of the device running is enough to hear it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(pauseAtOnce ? 1 : 10);
        while (!device->isFinished(voice) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The device is closed and SDL's audio shut down before the file is read, so that the
        // output is complete.
        device.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::remove(file.c_str());
        // The division drops an incomplete sample at the end: 7 bytes give 3 samples, and the copy
        // then takes 6 bytes.
        std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * sizeof(int16_t)),
                  reinterpret_cast<char*>(samples.data()));
        return samples;
    }
    static int peak(const std::vector<int16_t>& samples) {
        int most = 0;
        // Widened to int first, so -32768 counts as 32768, which int16_t cannot hold. An empty
        // list gives 0.
        for (int16_t s : samples) most = std::max(most, std::abs(static_cast<int>(s)));
        return most;
    }
    std::unique_ptr<FileSystem> previous;
    std::string oldDriver;
    // Numbers the output files, so several plays in one test use different names.
    int runs = 0;
};

TEST_F(SdlAudioDeviceOutput, MixesAtTheVoicesVolumeInBothEarsAndThenFallsSilent) {
    const std::vector<int16_t> full = play(1.0f, false);
    // Half a second at 44100 frames of two samples each is 44100 samples. The silence around the
    // tone makes it more.
    ASSERT_GT(full.size(), 44100u) << "half a second of stereo at least";
    const int loud = peak(full);
    EXPECT_GT(loud, 1000);
    // Samples alternate between left and right, so each step of two compares one frame's pair.
    for (size_t i = 0; i + 1 < full.size(); i += 2) ASSERT_EQ(full[i], full[i + 1]) << "a mono sound in both ears";
    // Half a second of tone between silences (the device runs before and after): it played once.
    const auto first = std::find_if(full.begin(), full.end(), [](int16_t s) { return s != 0; });
    // base() of the reverse iterator points just past the last non-zero sample, so last - first
    // spans the whole tone.
    const auto last = std::find_if(full.rbegin(), full.rend(), [](int16_t s) { return s != 0; }).base();
    // Divided by two for the channels, then by the rate: 44100 samples give 0.5 s.
    const double seconds = static_cast<double>(last - first) / 2.0 / 44100.0;
    EXPECT_NEAR(seconds, 0.5, 0.05);
    EXPECT_LT(last, full.end()) << "silence once it ended";

    const int half = peak(play(0.5f, false));
    // Allows two percent of the full peak plus one for rounding: a peak of 10000 must give 5000
    // within 201.
    EXPECT_NEAR(half, loud / 2, loud / 50 + 1);
    EXPECT_EQ(peak(play(1.0f, true)), 0) << "muted";
    EXPECT_EQ(peak(play(1.0f, false, true)), 0) << "paused before the first mix";
}

}  // namespace
}  // namespace pd
