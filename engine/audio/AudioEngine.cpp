#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace pd {

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
    stopAll();
    device_ = std::move(device);
}

void AudioEngine::handOverDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    if (device_) {
        // The entries stay in the table: the loop below needs their file, loop flag, volume and
        // state to start them again.
        for (const auto& entry : sounds_) device_->stop(entry.second.voice);
    }
    device_ = std::move(device);
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        Entry& entry = it->second;
        entry.voice = device_->start(entry.info.file, entry.info.loop, entry.info.volume);
        if (entry.voice == 0) {
            logOnce("audio:" + entry.info.file, LogLevel::Warning, "audio", "cannot play %s on the new sound output",
                    entry.info.file.c_str());
            it = sounds_.erase(it);
            continue;
        }
        // start() gives a running voice, so a paused sound has to be paused again to match its
        // recorded state.
        if (entry.info.state == State::Paused) device_->pause(entry.voice);
        ++it;
    }
}

void AudioEngine::reset() {
    // Must come before the ids restart: emplace in play2d does not replace an entry, so a leftover
    // id 1 would make it drop the new sound's record.
    stopAll();
    nextId_ = 1;
}

AudioDevice& AudioEngine::device() {
    if (!device_) device_ = std::make_unique<HeadlessAudioDevice>();
    return *device_;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    // Ids are handed out even for sounds that cannot play, so a caller that keeps an id to
    // stop it later never sees a failure, and ids stay unique for the whole run.
    const int id = nextId_++;
    if (!std::isfinite(volume)) volume = 0.0f;
    volume = std::min(1.0f, std::max(0.0f, volume));
    // A short sound whose file is still on its way (a page streaming its assets in) is dropped,
    // never played late and not a fault; a loop (the music) is the device's to start once its
    // file has come.
    if (!loop && FileSystem::instance().isArriving(file)) return id;
    const uint32_t voice = device().start(file, loop, volume);
    if (voice == 0) {
        logOnce("audio:" + file, LogLevel::Warning, "audio", "cannot play %s: missing or not an MP3", file.c_str());
        return id;
    }
    Entry entry;
    entry.info.id = id;
    entry.info.file = file;
    entry.info.loop = loop;
    entry.info.volume = volume;
    entry.voice = voice;
    sounds_.emplace(id, std::move(entry));
    return id;
}

void AudioEngine::stop(int id) {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) return;
    device().stop(found->second.voice);
    sounds_.erase(found);
}

void AudioEngine::stopAll() {
    // Tests device_ rather than calling device(), so stopping with no device does not create one.
    if (device_) {
        for (const auto& entry : sounds_) device_->stop(entry.second.voice);
    }
    sounds_.clear();
}

void AudioEngine::pauseAll() {
    for (auto& entry : sounds_) {
        if (entry.second.info.state != State::Playing) continue;
        device().pause(entry.second.voice);
        entry.second.info.state = State::Paused;
    }
}

void AudioEngine::resumeAll() {
    for (auto& entry : sounds_) {
        if (entry.second.info.state != State::Paused) continue;
        device().resume(entry.second.voice);
        entry.second.info.state = State::Playing;
    }
}

void AudioEngine::update(float dt) {
    AudioDevice& out = device();
    out.update(dt);
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        // Looping sounds are never asked whether they finished; they stay until stopped or until a
        // new device cannot play them.
        if (!it->second.info.loop && out.isFinished(it->second.voice)) {
            out.stop(it->second.voice);  // lets the device release the voice
            it = sounds_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<AudioEngine::SoundInfo> AudioEngine::activeSounds() const {
    std::vector<SoundInfo> out;
    out.reserve(sounds_.size());
    for (const auto& entry : sounds_) out.push_back(entry.second.info);
    return out;
}

bool AudioEngine::isActive(int id) const { return sounds_.count(id) != 0; }

}  // namespace pd
