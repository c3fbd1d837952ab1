/*
 * Plays sounds by handing files and voice numbers to the page's audio functions. start() makes
 * sure the browser has the file or expects it, then starts a numbered voice that the other methods
 * refer to. Decoding goes on after start() returns, so a bad file comes to light only when
 * isFinished() is asked.
 */
#include "platform/web/WebAudioDevice.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "platform/web/WebBrowser.h"

namespace pd {
namespace {

// Takes over a string the page allocated: it is copied, then freed. Null gives an empty string.
std::string takeString(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

std::unique_ptr<WebAudioDevice> WebAudioDevice::create() {
    if (!pd_audio_available()) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<WebAudioDevice>(new WebAudioDevice());
}

std::string WebAudioDevice::describe() const { return "web-audio (" + takeString(pd_audio_context_state()) + ")"; }

uint32_t WebAudioDevice::start(const std::string& file, bool loop, float volume) {
    if (!isBareFileName(file)) {
        logOnce("sound:" + file, LogLevel::Warning, "audio", "cannot play sound \"%s\" (not an asset name)",
                file.c_str());
        return 0;
    }
    if (!pd_audio_known(file.c_str()) && FileSystem::instance().isArriving(file)) {
        pd_audio_expect(file.c_str());  // the music a launch starts plays once its file has come
    } else if (!pd_audio_known(file.c_str())) {
        const std::optional<std::vector<uint8_t>> bytes = FileSystem::instance().readAsset(file);
        if (!bytes || bytes->empty()) {
            logOnce("sound:" + file, LogLevel::Warning, "audio", "cannot play sound \"%s\" (missing)", file.c_str());
            return 0;
        }
        // The bytes are copied during the call, so the vector may go right after it.
        pd_audio_load(file.c_str(), bytes->data(), bytes->size());
    }
    // Voices count from 1, since 0 tells the caller that nothing was started.
    const uint32_t voice = nextVoice_++;
    pd_audio_start(voice, file.c_str(), loop ? 1 : 0, std::clamp(volume, 0.0f, 1.0f));
    voiceFiles_[voice] = file;
    return voice;
}

void WebAudioDevice::stop(uint32_t voice) {
    pd_audio_stop(voice);
    voiceFiles_.erase(voice);
}

void WebAudioDevice::pause(uint32_t voice) { pd_audio_pause(voice); }

void WebAudioDevice::resume(uint32_t voice) { pd_audio_resume(voice); }

bool WebAudioDevice::isFinished(uint32_t voice) {
    const int state = pd_audio_state(voice);
    if (state == 2) {
        // Decoding runs in the browser after start() returned, so a bad file shows up here.
        auto found = voiceFiles_.find(voice);
        const std::string file = found == voiceFiles_.end() ? std::string("?") : found->second;
        const std::string reason = takeString(pd_audio_failure(file.c_str()));
        logOnce("sound:" + file, LogLevel::Warning, "audio", "cannot play sound \"%s\" (%s)", file.c_str(),
                reason.c_str());
    }
    // A sound that cannot be decoded counts as finished too; paused and waiting voices do not.
    return state != 0;
}

}  // namespace pd
