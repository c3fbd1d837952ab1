/*
 * The playing_ flag pairs each play2d with one stop; MUSIC gates only the start, so stop works
 * after it changes.
 */
#include "kit/LoopingSound.h"

#include "engine/audio/AudioEngine.h"
#include "state/Globals.h"

void LoopingSound::start(const std::string& file) {
    if (MUSIC != 1 || playing_) return;
    playing_ = true;
    id_ = pd::AudioEngine::instance().play2d(file, true, 1.0f);
}

void LoopingSound::stop() {
    if (!playing_) return;
    playing_ = false;
    pd::AudioEngine::instance().stop(id_);
}
