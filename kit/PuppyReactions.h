// PuppyReactions: the puppy answers a touch that its screen gives no other meaning. A tap on its
// body and head starts a short reaction (a giggle, a bark, a wiggle, a lick or a blink, never
// the same twice in a row) on a skeleton track above every track the screens use, with its
// sound while MUSIC is 1. A reaction keys only the eyes, mouth, tongue, ears and tail, so what
// the screen plays underneath goes on and ends when it would have; it touches no stage, global,
// setting, lock or button of the screen. A finger that drums gets one reaction per cooldown.
//
// A screen adopts it with one call where its own touch rules found nothing to do:
// `PuppyReactions::tap(puppy, worldPoint)`. The first tap gives the puppy a child of this
// class, so it lives and leaves with the puppy: it stops its reaction (track and sound) when
// the screen starts to leave or is covered by a popup, and answers nothing until it is back.
// Game thread only.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace pd {
class SkeletonNode;
}

class PuppyReactions : public pd::Node {
public:
    struct Reaction {
        const char* animation;  // on every puppy skeleton
        const char* sound;
    };
    static constexpr Reaction kReactions[] = {
        {"React_Giggle", "PuppyGiggle.mp3"}, {"React_Bark", "PuppyBark.mp3"},   {"React_Wiggle", "PuppyWiggle.mp3"},
        {"React_Lick", "PuppyLick.mp3"},     {"React_Blink", "PuppyBlink.mp3"},
    };
    static constexpr int kCount = static_cast<int>(std::size(kReactions));
    /// Above the tracks the screens play (0, and 1 for the kit's skeletons).
    static constexpr int kTrack = 4;
    /// Seconds from one reaction's start before a tap can start the next.
    static constexpr float kCooldown = 0.8f;
    /// The node's name under the puppy.
    static constexpr const char* kName = "reactions";

    /// A touch at `world` (screen design units) that the screen gave no meaning of its own:
    /// when it lies on the body or head of `puppy`, which is not cooling down, a reaction
    /// starts. True when one did. A null or empty puppy answers false.
    static bool tap(pd::SkeletonNode* puppy, pd::Vec2 world);
    /// The reactions of `puppy`, or null before its first tap.
    static PuppyReactions* of(const pd::SkeletonNode* puppy);
    /// The slots that make the puppy's body for a tap, on every puppy skeleton.
    static const std::vector<std::string>& bodySlots();

    const char* getClassName() const override { return "PuppyReactions"; }
    /// Reactions started so far, and the index into kReactions of the one playing (-1: none).
    int started() const { return started_; }
    int playing() const { return playing_; }
    /// Ends the reaction playing now: its track is cleared and its sound stopped.
    void stop();

    void update(float dt) override;
    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

private:
    PuppyReactions() = default;
    bool start(pd::SkeletonNode* puppy);
    /// A reaction other than the last one, from the kit's own generator (the shared one decides
    /// the voice lines, and a tap must not change which line comes next).
    int pickNext();

    float sinceStart_ = kCooldown;  // seconds since the last reaction began
    float endsIn_ = 0.0f;           // seconds until the playing one is over
    int playing_ = -1;
    int last_ = -1;
    int started_ = 0;
    int soundId_ = -1;
    bool answering_ = false;  // false while the screen leaves or lies under a popup
};
