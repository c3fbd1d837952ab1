/*
 * Checks that a LoopingSound keeps at most one loop going: repeated starts add nothing until a
 * stop, and with MUSIC at 0 a start plays nothing. The audio engine is one shared instance, so the
 * fixture resets it before and after each test and counts loops by file name.
 */
#include "kit/LoopingSound.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "state/Globals.h"

namespace {

class LoopingSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        pd::AudioEngine::instance().reset();
        // MUSIC is a global, so the value found here is put back in TearDown.
        savedMusic = MUSIC;
        MUSIC = 1;
    }
    void TearDown() override {
        MUSIC = savedMusic;
        pd::AudioEngine::instance().reset();
    }
    static int looping(const std::string& file) {
        int n = 0;
        for (const auto& s : pd::AudioEngine::instance().activeSounds()) n += s.file == file && s.loop ? 1 : 0;
        return n;
    }
    int savedMusic = 0;
};

TEST_F(LoopingSoundTest, StartsOnceUntilStopped) {
    LoopingSound sound;
    sound.start("mopsound.mp3");
    sound.start("mopsound.mp3");
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(looping("mopsound.mp3"), 1);
    sound.stop();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(looping("mopsound.mp3"), 0);
    sound.start("mopsound.mp3");
    EXPECT_EQ(looping("mopsound.mp3"), 1);
}

TEST_F(LoopingSoundTest, AnotherFileWaitsForTheStop) {
    LoopingSound sound;
    sound.start("PourSound2.mp3");
    // Asking for another file neither replaces the running loop nor adds a second one.
    sound.start("brushteeth.mp3");
    EXPECT_EQ(looping("PourSound2.mp3"), 1);
    EXPECT_EQ(looping("brushteeth.mp3"), 0);
}

TEST_F(LoopingSoundTest, PlaysNothingWithTheSoundSwitchedOff) {
    MUSIC = 0;
    LoopingSound sound;
    sound.start("towel_rub.mp3");
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(looping("towel_rub.mp3"), 0);
}

TEST_F(LoopingSoundTest, AStopWhileSilentLeavesOtherSoundsPlaying) {
    // Started on the engine directly, so the LoopingSound has no claim to it and its stop must not
    // end it.
    const int other = pd::AudioEngine::instance().play2d("Shower.mp3", true, 1.0f);
    LoopingSound sound;
    sound.stop();
    EXPECT_TRUE(pd::AudioEngine::instance().isActive(other));
}

}  // namespace
