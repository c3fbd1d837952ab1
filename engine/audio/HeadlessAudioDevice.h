// HeadlessAudioDevice: an AudioDevice that makes no sound but keeps time. Each voice knows the
// length of its MP3 (read through FileSystem::instance(), measured from the frame headers) and
// ends after that much playing time on the device's virtual clock, which advances only in
// update(dt); paused time does not count. Owned by the AudioEngine; game thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace pd {

class HeadlessAudioDevice : public AudioDevice {
public:
    uint32_t start(const std::string& file, bool loop, float volume) override;
    void stop(uint32_t voice) override;
    void pause(uint32_t voice) override;
    void resume(uint32_t voice) override;
    bool isFinished(uint32_t voice) override;
    void update(float dt) override;
    std::string describe() const override;

    /// Seconds the voice has played (paused time excluded), for dumps and tests; 0 if unknown.
    double playedSeconds(uint32_t voice) const;
    /// The length of the voice's file in seconds; 0 if unknown.
    double lengthSeconds(uint32_t voice) const;
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::string file;
        bool loop = false;
        float volume = 1.0f;
        double length = 0.0;  // seconds
        double played = 0.0;  // seconds of playing time
        bool paused = false;
    };
    std::optional<double> lengthOf(const std::string& file);

    std::map<uint32_t, Voice> voices_;
    std::map<std::string, std::optional<double>> lengths_;  // by file; no value: not playable
    uint32_t nextVoice_ = 1;
};

}  // namespace pd
