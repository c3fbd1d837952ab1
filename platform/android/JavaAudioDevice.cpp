/*
 * Runs each voice operation in the headless base class first and then repeats it to a static Java
 * method under the same voice number. Nothing is read back from Java, so the timing kept by the
 * base class does not depend on whether a sound is heard.
 */
#include "platform/android/JavaAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"

namespace pd {

uint32_t JavaAudioDevice::start(const std::string& file, bool loop, float volume) {
    // A file that cannot be read or is no MP3 gets no voice here and never reaches Java.
    const uint32_t voice = HeadlessAudioDevice::start(file, loop, volume);
    if (voice == 0) return 0;
    // NaN would pass through clamp and lround has no defined result for it, so a volume that is
    // not finite plays at full. Examples: 0.25 reaches Java as 250, 1.7 as 1000.
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    const std::vector<JavaArg> args = {JavaArg::ofInt(static_cast<int>(voice)), JavaArg::ofString(file),
                                       JavaArg::ofInt(loop ? 1 : 0),
                                       JavaArg::ofInt(static_cast<int>(std::lround(clamped * 1000.0f)))};
    if (!JavaBridge::instance().callStaticVoid(kClass, kPlay, kPlaySignature, args)) {
        logOnce("android.sound", LogLevel::Warning, "android", "the app has no %s.%s: sounds run silently", kClass,
                kPlay);
    }
    // Returned even when the Java call failed, as the base class already runs this voice.
    return voice;
}

void JavaAudioDevice::callVoice(const char* method, uint32_t voice) {
    JavaBridge::instance().callStaticVoid(kClass, method, kVoiceSignature, {JavaArg::ofInt(static_cast<int>(voice))});
}

void JavaAudioDevice::stop(uint32_t voice) {
    HeadlessAudioDevice::stop(voice);
    callVoice("stop", voice);
}

void JavaAudioDevice::pause(uint32_t voice) {
    HeadlessAudioDevice::pause(voice);
    callVoice("pause", voice);
}

void JavaAudioDevice::resume(uint32_t voice) {
    HeadlessAudioDevice::resume(voice);
    callVoice("resume", voice);
}

std::string JavaAudioDevice::describe() const { return "android (sound pool and media player)"; }

}  // namespace pd
