/*
 * Simulates playback by counting time against the length of each file. start() gets the length
 * through lengthOf, which parses a file once and remembers the result, and opens a voice with its
 * own played time. update() adds the frame time to the voices that are running, and isFinished()
 * compares played time with length. A finished voice stays in the table until stop() removes it.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include "engine/audio/Mp3Info.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace pd {

// A failure is remembered as well, as an entry without a value, so a file that could not be read
// at first stays unplayable for the life of this device. The warning below therefore appears once
// per file.
std::optional<double> HeadlessAudioDevice::lengthOf(const std::string& file) {
    const auto known = lengths_.find(file);
    if (known != lengths_.end()) return known->second;
    std::optional<double> length;
    if (const std::optional<std::vector<uint8_t>> bytes = FileSystem::instance().readAsset(file)) {
        if (const std::optional<Mp3Info> info = Mp3Info::parse(bytes->data(), bytes->size())) {
            length = info->durationSeconds;
            if (info->cutShort) {
                log(LogLevel::Warning, "audio", "%s is cut short: its frames end at byte %zu of %zu, %.2f s play",
                    file.c_str(), info->audioEnd, bytes->size(), info->durationSeconds);
            }
        }
    }
    lengths_.emplace(file, length);
    return length;
}

uint32_t HeadlessAudioDevice::start(const std::string& file, bool loop, float volume) {
    const std::optional<double> length = lengthOf(file);
    if (!length) return 0;
    Voice voice;
    voice.file = file;
    voice.loop = loop;
    voice.volume = volume;
    voice.length = *length;
    const uint32_t handle = nextVoice_++;
    voices_.emplace(handle, voice);
    return handle;
}

void HeadlessAudioDevice::stop(uint32_t voice) { voices_.erase(voice); }

void HeadlessAudioDevice::pause(uint32_t voice) {
    const auto found = voices_.find(voice);
    if (found != voices_.end()) found->second.paused = true;
}

void HeadlessAudioDevice::resume(uint32_t voice) {
    const auto found = voices_.find(voice);
    if (found != voices_.end()) found->second.paused = false;
}

bool HeadlessAudioDevice::isFinished(uint32_t voice) {
    const auto found = voices_.find(voice);
    // An unknown or already stopped handle counts as finished, so nobody waits for it.
    if (found == voices_.end()) return true;
    const Voice& v = found->second;
    // A hair of tolerance so a sound of exactly n frames ends on the n-th frame despite the
    // rounding of summed frame times.
    return !v.loop && v.played + 1e-9 >= v.length;
}

void HeadlessAudioDevice::update(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps; one NaN
    // would spoil the played time for good.
    if (!(dt > 0.0f)) return;
    for (auto& entry : voices_) {
        Voice& v = entry.second;
        // A voice that does not loop may overshoot by part of a step: with length 1.0 and steps of
        // 0.4 it stops counting at 1.2. A looping voice counts on past its length, so its played
        // time is a total, not a position in the file.
        if (!v.paused && (v.loop || v.played < v.length)) v.played += static_cast<double>(dt);
    }
}

std::string HeadlessAudioDevice::describe() const { return "headless (virtual clock, no output)"; }

double HeadlessAudioDevice::playedSeconds(uint32_t voice) const {
    const auto found = voices_.find(voice);
    return found == voices_.end() ? 0.0 : found->second.played;
}

double HeadlessAudioDevice::lengthSeconds(uint32_t voice) const {
    const auto found = voices_.find(voice);
    return found == voices_.end() ? 0.0 : found->second.length;
}

}  // namespace pd
