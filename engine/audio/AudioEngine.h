// AudioEngine: play, stop, pause and resume sounds by id, over an AudioDevice. This is the
// bookkeeping the game relies on: ids start at 1 and are never reused in a run; a sound that
// cannot be played still gets an id, which stop accepts harmlessly. Owned by the Director's
// services; game thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace pd {

class AudioEngine {
public:
    enum class State { Playing, Paused };
    struct SoundInfo {
        int id = 0;
        std::string file;
        bool loop = false;
        float volume = 1.0f;
        State state = State::Playing;
    };

    static AudioEngine& instance();

    /// Installs the device (a HeadlessAudioDevice when none is installed). Stops every sound
    /// of the old device first.
    void setDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device();
    /// Moves every sound to `device`, keeping ids and states: each starts again there from its
    /// beginning, a paused one paused; one the new device cannot play ends (logged). For a host
    /// that opens its sound output after its first frame, a moment after the first sounds
    /// started on a silent device. Null does nothing.
    void handOverDevice(std::unique_ptr<AudioDevice> device);
    /// A new launch in the same process (the headless runner, tests): every sound stops and
    /// ids start again from 1, as in a fresh process.
    void reset();

    /// Plays the asset `file` once or looping, at `volume` (clamped to 0..1). Returns the
    /// sound's id; a file that cannot be played is logged once and gets an id all the same.
    int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    void stop(int id);
    void stopAll();
    /// Pauses every playing sound.
    void pauseAll();
    /// Resumes every paused sound.
    void resumeAll();

    /// Forgets sounds that finished; the director calls it once a frame.
    void update(float dt);
    /// The sounds that are playing or paused, by id (for dumps and tests).
    std::vector<SoundInfo> activeSounds() const;
    bool isActive(int id) const;

private:
    struct Entry {
        SoundInfo info;
        uint32_t voice = 0;  // 0: the file could not be played
    };
    std::unique_ptr<AudioDevice> device_;
    std::map<int, Entry> sounds_;
    int nextId_ = 1;
};

}  // namespace pd
