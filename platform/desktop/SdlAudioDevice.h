// SdlAudioDevice: the desktop's sound output. MP3 assets are decoded once with libmpg123
// (gapless: encoder delay and padding trimmed) into the mixer's format and kept per file;
// each start plays the whole decoded sound on one of 32 mixer channels, looped by the mixer
// for music, so loops have no gap. A sound can be decoded ahead on another thread (decode)
// and handed in (addDecoded) so that its first start does not wait for the decoder. Made by
// the desktop host after SDL's audio is initialised; the AudioEngine owns it. Game thread
// (decode: any thread); the mixer mixes on SDL's audio thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace pd {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    /// Opens the mixer (44.1 kHz stereo). Null with `error` set when there is no sound output.
    /// `muted` plays everything at volume 0 (the sounds still run and finish).
    static std::unique_ptr<SdlAudioDevice> create(bool muted, std::string& error);

    /// An MP3 asset decoded to signed 16-bit samples, not yet in the mixer's format.
    struct Decoded {
        std::string file;
        std::vector<uint8_t> samples;  // native order, interleaved; empty when it failed
        long rate = 0;
        int channels = 0;
        std::string error;    // why it cannot be played ("" when it can)
        std::string warning;  // what is wrong with a file that still plays (logged when kept)
    };
    /// Reads and decodes the asset `file`. Any thread (it reads the file system's assets only).
    static Decoded decode(const std::string& file);
    /// Keeps a sound decoded ahead, so starting it needs no decoding. A file already kept, or
    /// one that failed, is left as it is (the failure is logged on its first start).
    void addDecoded(Decoded decoded);
    /// True when `file` is decoded and kept (or known not to play).
    bool hasSound(const std::string& file) const { return sounds_.count(file) != 0; }
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    uint32_t start(const std::string& file, bool loop, float volume) override;
    void stop(uint32_t voice) override;
    void pause(uint32_t voice) override;
    void resume(uint32_t voice) override;
    bool isFinished(uint32_t voice) override;
    std::string describe() const override;

private:
    struct Sound {
        std::vector<uint8_t> pcm;  // in the mixer's format
        Mix_Chunk* chunk = nullptr;
    };
    SdlAudioDevice() = default;
    Sound* load(const std::string& file);
    /// Converts `decoded` into the mixer's format and keeps it (null when it cannot be played:
    /// logged once, and kept as a failure so that a sound played every tap is not decoded every tap).
    Sound* keep(Decoded decoded);
    /// The channel `voice` still owns, or -1 when it finished or was replaced.
    int channelOf(uint32_t voice) const;

    std::map<std::string, std::unique_ptr<Sound>> sounds_;
    std::map<uint32_t, int> voiceChannels_;
    uint32_t channelVoices_[kChannels] = {};
    uint32_t nextVoice_ = 1;
    bool muted_ = false;
    int frequency_ = 0;
    uint16_t format_ = 0;
    int outputChannels_ = 0;
};

}  // namespace pd
