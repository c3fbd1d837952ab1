// WebAudioDevice: the browser's sound output. Each MP3 asset is read once from the preloaded
// files and decoded by the browser (Web Audio); each start plays it on a new voice, looping
// without a gap where asked. Pause remembers the position and stops the voice, resume starts
// it again there. The browser keeps sound off until the page is first touched: music started
// before then waits, short sounds asked for before then are dropped. Made by the web host;
// the AudioEngine owns it. Browser main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace pd {

class WebAudioDevice : public AudioDevice {
public:
    /// Null when the browser has no Web Audio (the host then plays silently).
    static std::unique_ptr<WebAudioDevice> create();

    uint32_t start(const std::string& file, bool loop, float volume) override;
    void stop(uint32_t voice) override;
    void pause(uint32_t voice) override;
    void resume(uint32_t voice) override;
    bool isFinished(uint32_t voice) override;
    std::string describe() const override;

private:
    WebAudioDevice() = default;

    std::map<uint32_t, std::string> voiceFiles_;  // live voices, for the log of a failed decode
    uint32_t nextVoice_ = 1;
};

}  // namespace pd
