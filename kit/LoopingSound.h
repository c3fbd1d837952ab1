// LoopingSound: one looping sound that play starts and stops as it goes (a mop over a stain,
// a running tap, a towel on the fur). It plays at most once at a time, only while MUSIC is 1,
// and is stopped by the id it was given, so a stop never reaches another sound. A value member
// of the scene that plays it; the audio engine outlives every scene. Game thread only.
#pragma once

#include <string>

class LoopingSound {
public:
    /// Starts `file` looping at volume 1.0 while MUSIC is 1, unless this one already plays.
    void start(const std::string& file);
    /// Stops it while it plays; nothing otherwise.
    void stop();
    /// True between a start that played and the next stop.
    bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
    int id_ = 0;
};
