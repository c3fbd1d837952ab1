/*
 * Drives the audio engine over a headless device, so sound lengths are measured in simulated
 * frames and nothing waits for real time. The fixture swaps in a file system that reads the test
 * sounds, gives the engine its device and keeps a plain pointer to it. Tests start sounds with
 * play2d, advance them with tick, then compare what the engine lists as active with the voices and
 * playing time the device reports. The file system is shared by the whole process, so whatever
 * replaces it has to put the former one back.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/platform/DiskFileSystem.h"
#include "tests/engine/TestSupport.h"

namespace {

using State = pd::AudioEngine::State;

constexpr float kFrame = 1.0f / 60.0f;  // the headless host's tick

// An engine over a fresh headless device, with the test sounds as its assets.
class AudioEngineTest : public ::testing::Test {
protected:
    // The device pointer is taken before ownership moves to the engine. The log-once memory is
    // cleared because several tests play the same missing file, and a message already logged by an
    // earlier test would not be counted again.
    void SetUp() override {
        previous = pd::FileSystem::setInstance(
            std::make_unique<pd::DiskFileSystem>(std::string(PUPPYDAY_TEST_DATA_DIR) + "/engine/data", dir / "data"));
        auto headless = std::make_unique<pd::HeadlessAudioDevice>();
        device = headless.get();
        audio.setDevice(std::move(headless));
        pd::resetLogOnce();
    }
    void TearDown() override { pd::FileSystem::setInstance(std::move(previous)); }

    // Empty means the id is not among the active sounds, whether it was stopped, ran out or could
    // not be played.
    std::optional<State> stateOf(int id) const {
        for (const pd::AudioEngine::SoundInfo& s : audio.activeSounds()) {
            if (s.id == id) return s.state;
        }
        return std::nullopt;
    }
    // Steps one frame at a time instead of passing one long interval, so a test can name the exact
    // frame on which a sound ends.
    void tick(int frames) {
        for (int i = 0; i < frames; ++i) audio.update(kFrame);
    }

    pdtest::TempDir dir;
    std::unique_ptr<pd::FileSystem> previous;
    pd::AudioEngine audio;
    // Not owned. It refers to the device from SetUp, so a test that gives the engine another
    // device must not read through it afterwards.
    pd::HeadlessAudioDevice* device = nullptr;
};

constexpr const char* kHalfSecond = "tone_44k_mono_cbr.mp3";  // 0.5 s
constexpr const char* kQuarter = "tone_22k_stereo_vbr.mp3";   // 0.25 s

TEST_F(AudioEngineTest, IdsStartAtOneAndAreNeverReused) {
    pdtest::LogCapture quiet;
    EXPECT_EQ(audio.play2d(kHalfSecond), 1);
    // A play that fails still uses up a number, so the next sound gets 3.
    EXPECT_EQ(audio.play2d("missing.mp3"), 2);
    audio.stop(1);
    EXPECT_EQ(audio.play2d(kHalfSecond), 3);
    audio.stopAll();
    EXPECT_EQ(audio.play2d(kQuarter), 4);
    tick(60);  // 4 finishes
    EXPECT_EQ(audio.play2d(kQuarter, true), 5);
    audio.setDevice(std::make_unique<pd::HeadlessAudioDevice>());
    EXPECT_EQ(audio.play2d(kQuarter), 6);
}

TEST_F(AudioEngineTest, AFileThatCannotPlayIsLoggedOnceAndItsIdIsHarmless) {
    pdtest::LogCapture log;
    // This looping sound is the witness: the stops below, on failed ids and on ids not handed out,
    // must leave it playing and alone in the list.
    const int music = audio.play2d(kHalfSecond, true);
    const int first = audio.play2d("missing.mp3");
    const int again = audio.play2d("missing.mp3");
    const int text = audio.play2d("not_an_mp3.mp3");
    EXPECT_GT(first, 0);
    EXPECT_GT(again, first);
    EXPECT_GT(text, again);
    EXPECT_EQ(log.count("missing.mp3"), 1u);
    EXPECT_EQ(log.count("not_an_mp3.mp3"), 1u);
    EXPECT_FALSE(audio.isActive(first));
    EXPECT_FALSE(audio.isActive(text));

    audio.stop(first);
    audio.stop(text);
    audio.stop(12345);
    audio.stop(0);
    audio.stop(-1);
    EXPECT_EQ(stateOf(music), State::Playing);
    EXPECT_EQ(audio.activeSounds().size(), 1u);
}

TEST_F(AudioEngineTest, ACutShortFilePlaysWhatItHasAndIsLoggedOnceByName) {
    const std::vector<uint8_t> whole =
        pdtest::readFileBytes(std::string(PUPPYDAY_TEST_DATA_DIR) + "/engine/data/" + kHalfSecond);
    ASSERT_GT(whole.size(), 1000u);
    pdtest::TempDir assets;
    pdtest::writeFileBytes(assets / "whole.mp3", whole);
    // Keeps the first six tenths of the bytes. The multiplication comes first because dividing
    // first would lose the remainder: 1009 bytes give 605 this way, but 600 the other way round.
    pdtest::writeFileBytes(
        assets / "cut.mp3",
        std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 6 / 10)));
    // Holds the fixture's file system until the end of the test, where it goes back in before the
    // temporary assets folder is removed.
    auto disk = pd::FileSystem::setInstance(std::make_unique<pd::DiskFileSystem>(assets.path(), dir / "data"));
    audio.setDevice(std::make_unique<pd::HeadlessAudioDevice>());
    pdtest::LogCapture log;
    const int cut = audio.play2d("cut.mp3");
    audio.play2d("cut.mp3");
    audio.play2d("whole.mp3");
    EXPECT_TRUE(audio.isActive(cut));
    EXPECT_EQ(log.count("cut.mp3 is cut short"), 1u);
    EXPECT_EQ(log.count("whole.mp3"), 0u);
    pd::FileSystem::setInstance(std::move(disk));
}

// Sequences of pause-all (P) and resume-all (R), starting from one sound paused (music,
// started before a pause-all) and one playing (a voice line started after it).
struct PauseCase {
    const char* ops;
    State music;
    State voice;
};
// The empty row checks the starting point itself. Pauses are not counted: in "PRPR" the music has
// been paused three times, once before the sequence, and resumed twice, yet it ends up playing.
constexpr PauseCase kPauseCases[] = {
    {"", State::Paused, State::Playing},      {"P", State::Paused, State::Paused},
    {"R", State::Playing, State::Playing},    {"PRP", State::Paused, State::Paused},  // going to the background
    {"PRPR", State::Playing, State::Playing}, {"RP", State::Paused, State::Paused},
    {"PP", State::Paused, State::Paused},     {"RR", State::Playing, State::Playing},
};

TEST_F(AudioEngineTest, PauseAllAndResumeAllMoveEverySound) {
    for (const PauseCase& c : kPauseCases) {
        audio.stopAll();
        const int music = audio.play2d(kHalfSecond, true);
        audio.pauseAll();
        // Started after the pause and expected to play: pauseAll acts on the sounds present at the
        // call and does not hold back later ones.
        const int voice = audio.play2d(kQuarter, true);
        for (const char* op = c.ops; *op; ++op) {
            if (*op == 'P') {
                audio.pauseAll();
            } else {
                audio.resumeAll();
            }
        }
        EXPECT_EQ(stateOf(music), c.music) << c.ops;
        EXPECT_EQ(stateOf(voice), c.voice) << c.ops;
    }
}

TEST_F(AudioEngineTest, OnlyPlayingSoundsAdvanceOnTheDevice) {
    const int music = audio.play2d(kHalfSecond, true);
    audio.pauseAll();
    const int voice = audio.play2d(kHalfSecond, true);
    // Six frames are 0.1 s. The paused sound must show exactly zero, while the playing one gets a
    // tolerance for the rounding of the added frame times.
    tick(6);
    const std::vector<pd::AudioEngine::SoundInfo> sounds = audio.activeSounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_DOUBLE_EQ(device->playedSeconds(1), 0.0);
    EXPECT_NEAR(device->playedSeconds(2), 0.1, 1e-6);
    EXPECT_EQ(stateOf(music), State::Paused);
    EXPECT_EQ(stateOf(voice), State::Playing);
}

TEST_F(AudioEngineTest, ResumeAllResumesExactlyTheSoundsThatWerePaused) {
    const int music = audio.play2d(kHalfSecond, true);
    const int stopped = audio.play2d(kHalfSecond, true);
    const int shortOne = audio.play2d(kQuarter);
    const int voice = audio.play2d(kHalfSecond, true);
    audio.stop(stopped);
    // Twenty frames are a third of a second, past the 0.25 s sound but harmless to the others,
    // which loop. Neither the finished nor the stopped sound may come back with resumeAll.
    tick(20);  // the quarter second ends
    audio.pauseAll();
    audio.resumeAll();
    EXPECT_EQ(stateOf(music), State::Playing);
    EXPECT_EQ(stateOf(voice), State::Playing);
    EXPECT_FALSE(audio.isActive(stopped));
    EXPECT_FALSE(audio.isActive(shortOne));
    EXPECT_EQ(device->voiceCount(), 2u);
}

TEST_F(AudioEngineTest, ASoundEndsAfterItsLengthOfPlayingTime) {
    struct LengthCase {
        const char* file;
        int lastFrame;  // the frame on which the sound has played its whole length
    };
    const LengthCase cases[] = {
        {kHalfSecond, 30},  // 0.5 s
        {kQuarter, 15},     // 5512 samples at 22050 Hz: a hair under 15 frames
    };
    for (const LengthCase& c : cases) {
        const int id = audio.play2d(c.file);
        // One frame short of the end the sound must still be active: 29 frames are about 0.483 s
        // of 0.5 s. The next frame must end it and free its device voice in the same update.
        tick(c.lastFrame - 1);
        EXPECT_TRUE(audio.isActive(id)) << c.file;
        tick(1);
        EXPECT_FALSE(audio.isActive(id)) << c.file;
        EXPECT_EQ(device->voiceCount(), 0u) << c.file;
    }
}

TEST_F(AudioEngineTest, PausedTimeDoesNotCount) {
    const int id = audio.play2d(kHalfSecond);
    tick(10);
    audio.pauseAll();
    tick(600);
    EXPECT_EQ(stateOf(id), State::Paused);
    audio.resumeAll();
    // 10 frames before the pause and 19 after it make 29, so the sound has one frame left. The 600
    // paused frames between them add nothing.
    tick(19);
    EXPECT_TRUE(audio.isActive(id));
    tick(1);
    EXPECT_FALSE(audio.isActive(id));
}

TEST_F(AudioEngineTest, ALoopingSoundNeverEnds) {
    const int id = audio.play2d(kQuarter, true, 0.5f);
    // Ten seconds, or forty times the length of the file.
    tick(600);
    ASSERT_TRUE(audio.isActive(id));
    EXPECT_FLOAT_EQ(audio.activeSounds().front().volume, 0.5f);
    audio.stop(id);
    EXPECT_FALSE(audio.isActive(id));
    EXPECT_EQ(device->voiceCount(), 0u);
}

TEST_F(AudioEngineTest, VolumeIsClamped) {
    // NaN compares false with both limits, so a plain clamp would let it through; it has to become
    // silence.
    const struct {
        float given;
        float kept;
    } cases[] = {
        {0.0f, 0.0f}, {1.0f, 1.0f}, {2.5f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        const int id = audio.play2d(kQuarter, true, c.given);
        // Each sound is stopped before the next case, so the last entry is the one just started.
        EXPECT_FLOAT_EQ(audio.activeSounds().back().volume, c.kept) << c.given;
        audio.stop(id);
    }
}

TEST_F(AudioEngineTest, ReplacingTheDeviceStopsEverySound) {
    audio.play2d(kHalfSecond, true);
    audio.play2d(kQuarter, true);
    // setDevice drops the sounds with the old device, whereas handOverDevice, tested next, carries
    // them across.
    audio.setDevice(std::make_unique<pd::HeadlessAudioDevice>());
    EXPECT_TRUE(audio.activeSounds().empty());
}

// A host that opens its sound output after the first frame hands the sounds over to it.
TEST_F(AudioEngineTest, HandingOverMovesEverySoundWithItsIdAndState) {
    const int paused = audio.play2d(kHalfSecond);
    audio.pauseAll();
    const int music = audio.play2d(kHalfSecond, true);
    const int line = audio.play2d(kQuarter, false, 0.5f);
    tick(6);  // 0.1 s on the first device

    audio.handOverDevice(nullptr);  // nothing to hand over to: nothing changes
    EXPECT_EQ(&audio.device(), device);

    auto fresh = std::make_unique<pd::HeadlessAudioDevice>();
    pd::HeadlessAudioDevice* next = fresh.get();
    audio.handOverDevice(std::move(fresh));
    EXPECT_EQ(&audio.device(), next);
    // The paused sound gets a voice on the new device as well, which is what lets resumeAll bring
    // it back below.
    EXPECT_EQ(next->voiceCount(), 3u);
    EXPECT_EQ(stateOf(paused), State::Paused);
    EXPECT_EQ(stateOf(music), State::Playing);
    EXPECT_EQ(stateOf(line), State::Playing);
    EXPECT_EQ(audio.play2d(kQuarter), line + 1) << "ids go on";

    // Had the position been carried over, 0.1 s + 0.2 s would already have passed the end at 0.25
    // s. Six more frames make 0.3 s on the new device, and the line is gone.
    tick(12);  // 0.2 s: the 0.25 s line started again from its beginning, so it still plays
    EXPECT_EQ(stateOf(line), State::Playing);
    tick(6);
    EXPECT_FALSE(stateOf(line).has_value());
    EXPECT_EQ(stateOf(music), State::Playing);
    EXPECT_EQ(stateOf(paused), State::Paused);
    audio.resumeAll();
    EXPECT_EQ(stateOf(paused), State::Playing);
}

}  // namespace
