/*
 * Plays sounds by mixing decoded MP3s in software inside SDL's audio callback. A file passes
 * through decode(), which yields raw PCM and may run on a worker thread, then keep(), which
 * converts it to the output format and caches it; start() puts the cached sound on a free channel
 * and returns a voice number for the later calls. The audio thread runs mix() over the same
 * channels, so the game thread touches them only while it holds the SDL device lock. The voice
 * tables and the sound cache are left alone by mix() and need no lock.
 */
#include "platform/desktop/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include <SDL.h>
#include <mpg123.h>

#include "engine/audio/Mp3Info.h"
#include "engine/base/Log.h"
#include "engine/base/StartupTimeline.h"
#include "engine/platform/FileSystem.h"

namespace pd {
namespace {

// Rate and channel count stay 0 until the decoder has reported a format.
struct DecodedPcm {
    std::vector<uint8_t> samples;  // signed 16-bit, native order, interleaved
    long rate = 0;
    int channels = 0;
};

// Decodes a whole MP3 held in memory. Empty samples with `error` set on failure.
DecodedPcm decodeMp3(const std::vector<uint8_t>& bytes, std::string& error) {
    DecodedPcm out;
    int status = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &status);
    if (!handle) {
        error = mpg123_plain_strerror(status);
        return out;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Clears the decoder's default formats, so that only the 16-bit ones added below can come out.
    // keep() tells SDL the samples are AUDIO_S16SYS and relies on this.
    mpg123_format_none(handle);
    const long rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    for (long rate : rates) mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle) != MPG123_OK || mpg123_feed(handle, bytes.data(), bytes.size()) != MPG123_OK) {
        error = mpg123_strerror(handle);
        mpg123_delete(handle);
        return out;
    }
    std::vector<unsigned char> buffer(32768);
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
        // Appended before the result is looked at, because a read that ends the stream can still
        // deliver bytes.
        out.samples.insert(out.samples.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(done));
        if (result == MPG123_NEW_FORMAT) {
            int encoding = 0;
            mpg123_getformat(handle, &out.rate, &out.channels, &encoding);
            continue;
        }
        if (result == MPG123_OK) continue;
        // The whole file was fed in one go, so a request for more input is the normal end here,
        // just like MPG123_DONE. Any other status drops what was decoded so far.
        if (result != MPG123_NEED_MORE && result != MPG123_DONE) {
            error = mpg123_strerror(handle);
            out.samples.clear();
        }
        break;
    }
    if (out.samples.empty() && error.empty()) error = "no audio frames";
    // Samples without a known rate and channel count could not be converted.
    if (out.rate == 0 || out.channels == 0) out.samples.clear();
    mpg123_delete(handle);
    return out;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::create(bool muted, std::string& error) {
    StartupTimeline::Span span("audio device opened");
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (mpg123_init() != MPG123_OK) {
        error = "the MP3 decoder does not start";
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->muted_ = muted;
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioDevice::mix;
    // The callback keeps this raw pointer. Handing the unique_ptr to another owner is fine, since
    // the object itself stays at its address.
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer works in
    // one format only.
    const SDL_AudioDeviceID output = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (output == 0) {
        error = SDL_GetError();
        mpg123_exit();
        return nullptr;
    }
    device->output_ = output;
    // SDL opens the device paused, so the buffer is reserved before the first callback. mix() can
    // then size it for a normal block without allocating on the audio thread.
    device->mixBuffer_.reserve(static_cast<size_t>(obtained.samples) * kOutputChannels);
    SDL_PauseAudioDevice(output, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for the audio thread's last call, so no channel outlives its sound.
    if (output_ != 0) SDL_CloseAudioDevice(output_);
    mpg123_exit();
}

std::string SdlAudioDevice::describe() const {
    return std::string("sdl-audio ") + std::to_string(kFrequency) + " Hz" + (muted_ ? " muted" : "");
}

// Runs on SDL's audio thread, with the device lock held by SDL. Adds up the unpaused channels in
// 32 bits at their integer volumes, and scales and clamps only the total.
void SdlAudioDevice::mix(void* device, uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(device);
    const size_t samples = static_cast<size_t>(std::max(length, 0)) / sizeof(int16_t);
    std::vector<int32_t>& sum = self->mixBuffer_;
    sum.assign(samples, 0);
    for (Channel& channel : self->channels_) {
        if (!channel.sound || channel.paused) continue;
        const std::vector<int16_t>& pcm = channel.sound->pcm;
        size_t done = 0;
        while (done < samples && channel.sound) {
            // Takes the smaller of what the block still needs and what the sound has left. With
            // 2048 samples wanted and a looping sound of 3000 at position 2500, the first pass
            // takes 500 and the second takes 1548 from the start.
            const size_t take = std::min(samples - done, pcm.size() - channel.position);
            const int16_t* from = pcm.data() + channel.position;
            for (size_t i = 0; i < take; ++i) sum[done + i] += from[i] * channel.volume;
            done += take;
            channel.position += take;
            if (channel.position < pcm.size()) continue;
            // At the end: a loop goes round without a gap, anything else has finished.
            channel.position = 0;
            // The empty check matters for a loop: with nothing to take, `done` would never grow
            // and the callback would not return.
            if (!channel.loop || pcm.empty()) channel.sound = nullptr;
        }
    }
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (size_t i = 0; i < samples; ++i) {
        // Two full-volume samples of 20000 add up to 40000 after the division and are clamped to
        // 32767; a plain cast would wrap to a negative value and crackle.
        out[i] = static_cast<int16_t>(std::clamp(sum[i] / kFullVolume, -32768, 32767));
    }
}

// Uses no member of the device and reports problems in the result instead of logging them, which
// lets DesktopHost run it on another thread while the game plays.
SdlAudioDevice::Decoded SdlAudioDevice::decode(const std::string& file) {
    Decoded out;
    out.file = file;
    std::optional<std::vector<uint8_t>> bytes;
    if (isBareFileName(file)) bytes = FileSystem::instance().readAsset(file);
    if (!bytes) {
        out.error = isBareFileName(file) ? "missing" : "not an asset name";
        return out;
    }
    // The decoder plays what frames it finds and says nothing of a cut-short file.
    const std::optional<Mp3Info> info = Mp3Info::parse(bytes->data(), bytes->size());
    if (info && info->cutShort) {
        char warning[160];
        std::snprintf(warning, sizeof warning, "%s is cut short: its frames end at byte %zu of %zu, %.2f s play",
                      file.c_str(), info->audioEnd, bytes->size(), info->durationSeconds);
        out.warning = warning;
    }
    DecodedPcm pcm = decodeMp3(*bytes, out.error);
    out.samples = std::move(pcm.samples);
    out.rate = pcm.rate;
    out.channels = pcm.channels;
    return out;
}

void SdlAudioDevice::addDecoded(Decoded decoded) {
    // A sound already cached must stay, as a channel may be pointing at it. A failed decode is not
    // stored either, so the first start() of that file tries again and logs the reason.
    if (sounds_.count(decoded.file) || decoded.samples.empty()) return;
    keep(std::move(decoded));
}

SdlAudioDevice::Sound* SdlAudioDevice::load(const std::string& file) {
    auto found = sounds_.find(file);
    // A null entry marks a file that failed before: it is returned as it is, without another read
    // and decode.
    if (found != sounds_.end()) return found->second.get();
    StartupTimeline::Span span("sounds read and decoded");
    return keep(decode(file));
}

// Converts the samples to the mixer's rate and channels and stores the outcome under the file
// name, with null for a failure.
SdlAudioDevice::Sound* SdlAudioDevice::keep(Decoded decoded) {
    // Logged here, on the game thread, whichever thread decoded it.
    if (!decoded.warning.empty()) log(LogLevel::Warning, "audio", "%s", decoded.warning.c_str());
    std::unique_ptr<Sound> sound;
    std::string error = decoded.error;
    if (!decoded.samples.empty()) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(decoded.channels), static_cast<int>(decoded.rate),
                              AUDIO_S16SYS, kOutputChannels, kFrequency) < 0) {
            error = SDL_GetError();
        } else {
            const size_t length = decoded.samples.size();
            // SDL converts in place and may need len_mult times the input size while it works:
            // 1000 bytes with a len_mult of 4 need a buffer of 4000.
            std::vector<uint8_t> bytes(length * static_cast<size_t>(std::max(cvt.len_mult, 1)));
            std::copy(decoded.samples.begin(), decoded.samples.end(), bytes.begin());
            cvt.len = static_cast<int>(length);
            cvt.buf = bytes.data();
            if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
                error = SDL_GetError();
            } else {
                bytes.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length);
                sound = std::make_unique<Sound>();
                // Whole stereo frames only: a stray byte or sample would swap left and right on a loop.
                const size_t frameBytes = sizeof(int16_t) * kOutputChannels;
                // The division comes first to round down to whole frames. With two channels a
                // frame is 4 bytes, so 4099 bytes give 1024 frames, or 2048 samples.
                sound->pcm.resize(bytes.size() / frameBytes * kOutputChannels);
                std::memcpy(sound->pcm.data(), bytes.data(), sound->pcm.size() * sizeof(int16_t));
                if (sound->pcm.empty()) {
                    error = "no audio frames";
                    sound.reset();
                }
            }
        }
    }
    const std::string file = decoded.file;
    if (!sound) {
        logOnce("sound:" + file, LogLevel::Warning, "audio", "cannot play sound \"%s\" (%s)", file.c_str(),
                error.c_str());
        sounds_[file] = nullptr;
        return nullptr;
    }
    // The map owns the sound through a unique_ptr, so this pointer stays good when other entries
    // are added.
    Sound* raw = sound.get();
    sounds_[file] = std::move(sound);
    return raw;
}

uint32_t SdlAudioDevice::start(const std::string& file, bool loop, float volume) {
    // Loaded before the lock is taken, so a slow decode does not hold up the audio thread. Returns
    // 0 when nothing plays.
    Sound* sound = load(file);
    if (!sound) return 0;
    // Muted sounds still run at volume 0, so they move along and finish at their usual time.
    const float level = muted_ ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    int channel = -1;
    SDL_LockAudioDevice(output_);
    for (int c = 0; c < kChannels && channel < 0; ++c) {
        if (channels_[c].sound) continue;
        channel = c;
        channels_[c] = Channel{sound, 0, loop, false, static_cast<int>(std::lround(level * kFullVolume))};
    }
    SDL_UnlockAudioDevice(output_);
    if (channel < 0) {
        logOnce("sound:channels", LogLevel::Warning, "audio", "all %d sound channels busy: \"%s\" not played",
                kChannels, file.c_str());
        return 0;
    }
    const uint32_t voice = nextVoice_++;
    // A channel freed by a finished sound is reused; its old voice reads as finished.
    if (channelVoices_[channel] != 0) voiceChannels_.erase(channelVoices_[channel]);
    channelVoices_[channel] = voice;
    voiceChannels_[voice] = channel;
    return voice;
}

// Gives -1 for a voice that was stopped, was seen to finish or lost its channel to a newer sound,
// so the calls below ignore old voice numbers.
int SdlAudioDevice::channelOf(uint32_t voice) const {
    auto found = voiceChannels_.find(voice);
    if (found == voiceChannels_.end()) return -1;
    return channelVoices_[found->second] == voice ? found->second : -1;
}

void SdlAudioDevice::stop(uint32_t voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    SDL_LockAudioDevice(output_);
    // Once the lock is released, mix() skips this channel and start() may reuse it.
    channels_[channel].sound = nullptr;
    SDL_UnlockAudioDevice(output_);
    channelVoices_[channel] = 0;
    voiceChannels_.erase(voice);
}

void SdlAudioDevice::pause(uint32_t voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    SDL_LockAudioDevice(output_);
    // The position is left alone, so resume() goes on from the same sample.
    channels_[channel].paused = true;
    SDL_UnlockAudioDevice(output_);
}

void SdlAudioDevice::resume(uint32_t voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    SDL_LockAudioDevice(output_);
    channels_[channel].paused = false;
    SDL_UnlockAudioDevice(output_);
}

// mix() clears the channel's sound at its end, and this call notices it and drops the voice from
// the tables. Asking again still gives true, since an unknown voice counts as finished.
bool SdlAudioDevice::isFinished(uint32_t voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return true;
    SDL_LockAudioDevice(output_);
    // A paused sound still holds its channel, so it never reads finished.
    const bool busy = channels_[channel].sound != nullptr;
    SDL_UnlockAudioDevice(output_);
    if (busy) return false;
    channelVoices_[channel] = 0;
    voiceChannels_.erase(voice);
    return true;
}

}  // namespace pd
