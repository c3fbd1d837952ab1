// AudioDevice: the host's sound output, below the AudioEngine's bookkeeping. One voice per
// started sound; the engine decides ids and states, the device only makes (or, headless,
// simulates) the sound. Game thread only; implementations may mix on their own thread.
#pragma once

#include <cstdint>
#include <string>

namespace pd {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Starts the asset `file` (an MP3) on a new voice. Returns a voice handle > 0, or 0 when
    /// the file cannot be read or decoded (the engine logs it).
    virtual uint32_t start(const std::string& file, bool loop, float volume) = 0;
    /// Ends the voice and releases it; also called for voices that finished on their own.
    virtual void stop(uint32_t voice) = 0;
    virtual void pause(uint32_t voice) = 0;
    virtual void resume(uint32_t voice) = 0;
    /// True once a voice that does not loop has played to its end.
    virtual bool isFinished(uint32_t voice) = 0;
    /// Advances the device's own clock (the headless device uses it to end sounds).
    virtual void update(float dt) { (void)dt; }
    virtual std::string describe() const = 0;
};

}  // namespace pd
