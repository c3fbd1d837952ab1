// JavaAudioDevice: the game's sounds on Android. The app's Java class SoundPlayer makes the
// sound (the platform's sound pool for short effects, its media player for loops); this side
// keeps the voices' time the way the headless device does, from each MP3's frame headers, so
// the engine learns when a sound has ended without asking Java every frame. Calls go through
// the Java bridge on the game thread. Owned by the AudioEngine.
#pragma once

#include <string>

#include "engine/audio/HeadlessAudioDevice.h"

namespace pd {

class JavaAudioDevice : public HeadlessAudioDevice {
public:
    /// The Java class and its static methods, by JNI name and signature.
    static constexpr const char* kClass = "org/puppyday/app/SoundPlayer";
    static constexpr const char* kPlay = "play";  // (voice, file, loop 0/1, volume in thousandths)
    static constexpr const char* kPlaySignature = "(ILjava/lang/String;II)V";
    static constexpr const char* kVoiceSignature = "(I)V";  // stop, pause, resume

    uint32_t start(const std::string& file, bool loop, float volume) override;
    void stop(uint32_t voice) override;
    void pause(uint32_t voice) override;
    void resume(uint32_t voice) override;
    std::string describe() const override;

private:
    void callVoice(const char* method, uint32_t voice);
};

}  // namespace pd
