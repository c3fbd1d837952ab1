// SdlAudioDevice: the desktop's sound output: an SDL audio device (44.1 kHz, 16-bit stereo;
// SDL converts for the hardware) fed by a small mixer of 32 channels. MP3 assets are decoded
// once with libmpg123 (gapless: encoder delay and padding trimmed) into that format and kept
// per file; each start plays the whole decoded sound on a free channel, looped by the mixer for
// music, so loops have no gap. Mixing here rather than through a mixer library keeps that
// library's codecs (dozens of shared libraries) out of the program's start-up. A sound can be
// decoded ahead on another thread (decode) and handed in (addDecoded), so that its first start
// does not wait for the decoder. Made by
// the desktop host after SDL's audio is initialised; the AudioEngine owns it. Game thread
// (decode: any thread); the mixer mixes on SDL's audio thread, under the device's lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace pd {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    /// Opens the sound output (44.1 kHz stereo). Null with `error` set when there is no sound output.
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
        std::vector<int16_t> pcm;  // in the mixer's format: interleaved stereo
    };
    struct Channel {
        const Sound* sound = nullptr;  // null: free (never playing nor paused)
        size_t position = 0;           // in samples of pcm
        bool loop = false;
        bool paused = false;
        int volume = kFullVolume;
    };
    static constexpr int kFullVolume = 256;  // a channel's volume at 1.0
    static constexpr int kFrequency = 44100;
    static constexpr int kOutputChannels = 2;
    SdlAudioDevice() = default;
    /// SDL's audio thread asks for `length` bytes of sound.
    static void mix(void* device, uint8_t* stream, int length);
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
    uint32_t output_ = 0;             // the SDL audio device
    Channel channels_[kChannels];     // shared with the audio thread: under its lock
    std::vector<int32_t> mixBuffer_;  // the audio thread's sums
};

}  // namespace pd
