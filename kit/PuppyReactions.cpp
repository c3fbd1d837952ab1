#include "kit/PuppyReactions.h"

#include <new>
#include <random>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/SkeletonNode.h"
#include "state/Globals.h"

namespace {

/// Fixed, so that a run replays the same reactions for the same taps.
constexpr unsigned kGeneratorSeed = 20240627u;

std::minstd_rand& generator() {
    static std::minstd_rand g(kGeneratorSeed);
    return g;
}

}  // namespace

const std::vector<std::string>& PuppyReactions::bodySlots() {
    static const std::vector<std::string> slots = {"body", "head"};
    return slots;
}

PuppyReactions* PuppyReactions::of(const pd::SkeletonNode* puppy) {
    return puppy ? dynamic_cast<PuppyReactions*>(puppy->getChildByName(kName)) : nullptr;
}

bool PuppyReactions::tap(pd::SkeletonNode* puppy, pd::Vec2 world) {
    if (!puppy || !puppy->isLoaded() || !puppy->isRunning() || !puppy->isVisible() || !puppy->getParent()) return false;
    const pd::Vec2 inParent = puppy->getParent()->convertToNodeSpace(world);
    if (!puppy->getPartBoundingBox(bodySlots()).containsPoint(inParent)) return false;
    PuppyReactions* reactions = of(puppy);
    if (!reactions) {
        reactions = new (std::nothrow) PuppyReactions();
        if (!reactions || !reactions->init()) {
            delete reactions;
            return false;
        }
        reactions->autorelease();
        puppy->addChild(reactions, 0, kName);  // enters with the running puppy
    }
    return reactions->start(puppy);
}

int PuppyReactions::pickNext() {
    if (last_ < 0) return static_cast<int>(generator()() % kCount);
    return (last_ + 1 + static_cast<int>(generator()() % (kCount - 1))) % kCount;
}

bool PuppyReactions::start(pd::SkeletonNode* puppy) {
    if (!answering_ || sinceStart_ < kCooldown) return false;
    stop();
    const int next = pickNext();
    const pd::TrackEntry entry = puppy->setAnimation(kTrack, kReactions[next].animation, false);
    if (!entry.isValid()) return false;  // a skeleton without reactions: logged once by the engine
    last_ = playing_ = next;
    ++started_;
    sinceStart_ = 0.0f;
    endsIn_ = entry.endTime;
    if (MUSIC == 1) soundId_ = pd::AudioEngine::instance().play2d(kReactions[next].sound, false, 1.0f);
    return true;
}

void PuppyReactions::stop() {
    if (playing_ >= 0) {
        // The screen may have cleared the track itself (the race does on every switch), or
        // put something else there: only our own reaction is taken off.
        auto* puppy = dynamic_cast<pd::SkeletonNode*>(getParent());
        if (puppy && puppy->getCurrentAnimationName(kTrack) == kReactions[playing_].animation)
            puppy->clearTrack(kTrack);
        playing_ = -1;
    }
    if (soundId_ >= 0) {
        pd::AudioEngine::instance().stop(soundId_);
        soundId_ = -1;
    }
    endsIn_ = 0.0f;
}

void PuppyReactions::update(float dt) {
    sinceStart_ += dt;
    if (playing_ < 0) return;
    endsIn_ -= dt;
    // A reaction that has played through lets go of its channels; its sound, shorter, has ended
    // by itself, and its id is forgotten rather than stopped.
    if (endsIn_ <= 0.0f) {
        soundId_ = -1;
        stop();
    }
}

void PuppyReactions::onEnter() {
    pd::Node::onEnter();
    answering_ = true;
    scheduleUpdate();
}

void PuppyReactions::onExitTransitionDidStart() {
    answering_ = false;  // the screen is fading out: no new reaction, and the one playing ends
    stop();
    pd::Node::onExitTransitionDidStart();
}

void PuppyReactions::onExit() {
    answering_ = false;
    stop();
    pd::Node::onExit();
}
