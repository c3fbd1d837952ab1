/*
 * Builds sprites, progress bars and skeletons under a parent node, and starts ready-made motions
 * on nodes: button pulses, fly-ins and looping pointer hints. The public methods are mostly thin
 * forms over the helpers in the unnamed namespaces, which hold the order of steps and the failure
 * handling. A factory returns null when the parent is missing or a picture cannot be created, and
 * then adds nothing to the parent. A hint is not returned to its caller: it is a tagged child of
 * the parent, and ClearInstruction finds it again by that tag.
 */
#include "kit/GeneratorClass.h"

#include <vector>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "state/Globals.h"

// The helpers below use this shared object too: for the pointer sprite of a hint, the centre of a
// bar's frame and the travel time between two points.
GeneratorClass Gen;

namespace {

using pd::Vec2;

// Mode 2 scales each axis by its own ratio and may change the proportions; mode 1 uses one ratio
// for both and keeps them. With other values the node's scale is left alone.
void applyScaleMode(pd::Node* node, int scaleMode) {
    if (scaleMode == 2) {
        node->setScale(SCALE_RATIO_X, SCALE_RATIO_Y);
    } else if (scaleMode == 1) {
        node->setScale(SCALE_RATIO);
    }
}

// `what` names the caller in the log line, since several factories share this test.
bool checkParent(const pd::Node* parent, const char* what) {
    if (parent) return true;
    pd::log(pd::LogLevel::Error, "kit", "%s: no parent to add to", what);
    return false;
}

/// Adds a sprite of `fileName` (empty: no picture) to `parent` in the factory's order: add,
/// place, opacity, scale mode.
pd::Sprite* makeSprite(pd::Node* parent, const std::string* fileName, Vec2 position, int zOrder, int opacity,
                       int scaleMode) {
    if (!checkParent(parent, "GetSprite")) return nullptr;
    // A null `fileName` asks for a sprite without a picture. An empty string is not the same
    // thing: it is still passed on as a file name.
    pd::Sprite* sprite = fileName ? pd::Sprite::create(*fileName) : pd::Sprite::create();
    // Returns before addChild, so a failed picture leaves the parent unchanged.
    if (!sprite) return nullptr;
    parent->addChild(sprite, zOrder);
    sprite->setPosition(position);
    // A negative value leaves the sprite's opacity untouched. Larger ones are capped before the
    // cast, because 256 narrowed to eight bits would become 0 and hide the sprite.
    if (opacity >= 0) sprite->setOpacity(static_cast<uint8_t>(opacity > 255 ? 255 : opacity));
    applyScaleMode(sprite, scaleMode);
    return sprite;
}

// Not an opacity but a marker: makeSprite skips setOpacity for negative values.
constexpr int kKeepOpacity = -1;
constexpr int kNoScaling = 0;

// `midpoint` is the place the fill grows from, as a fraction of the bar's size; `changeRate` says
// which axis grows with the percentage, so {1, 0} changes the width and keeps the full height.
struct BarGeometry {
    Vec2 midpoint;
    Vec2 changeRate;
};
constexpr BarGeometry kHorizontalBar{{0.0f, 0.5f}, {1.0f, 0.0f}};  // fills from the left edge
constexpr BarGeometry kVerticalBar{{0.5f, 0.0f}, {0.0f, 1.0f}};    // fills from the bottom edge

// The bar starts at 0 percent and is neither placed nor added to a parent; both callers do that
// themselves.
pd::ProgressTimer* makeBar(const std::string& barFile, const BarGeometry& geometry) {
    pd::Sprite* bar = pd::Sprite::create(barFile);
    pd::ProgressTimer* timer = bar ? pd::ProgressTimer::create(bar) : nullptr;
    if (!timer) return nullptr;
    timer->setType(pd::ProgressTimer::Type::Bar);
    timer->setMidpoint(geometry.midpoint);
    timer->setBarChangeRate(geometry.changeRate);
    timer->setPercentage(0.0f);
    return timer;
}

// The scale goes on the bar itself here, whereas barInFrame scales the frame and lets the bar
// inherit it.
pd::ProgressTimer* barOnParent(pd::Node* parent, int scaleMode, const std::string& barFile, Vec2 position,
                               const BarGeometry& geometry) {
    if (!checkParent(parent, "progress bar")) return nullptr;
    pd::ProgressTimer* timer = makeBar(barFile, geometry);
    if (!timer) return nullptr;
    applyScaleMode(timer, scaleMode);
    timer->setPosition(position);
    parent->addChild(timer);
    return timer;
}

pd::ProgressTimer* barInFrame(pd::Node* parent, const std::string& frameFile, const std::string& barFile, Vec2 position,
                              const BarGeometry& geometry) {
    if (!checkParent(parent, "progress bar")) return nullptr;
    pd::Sprite* frame = pd::Sprite::create(frameFile);
    // The bar is built before the frame is added, so if either picture fails the parent gets
    // neither.
    pd::ProgressTimer* timer = frame ? makeBar(barFile, geometry) : nullptr;
    if (!timer) return nullptr;
    frame->setScaleX(SCALE_RATIO_X);
    frame->setScaleY(SCALE_RATIO_Y);
    frame->setPosition(position);
    parent->addChild(frame);
    // A child of the frame, so it takes the frame's scale.
    timer->setPosition(Gen.GetCenter(frame));
    // The caller is handed the bar, not the frame. To move or remove the whole gauge, go through
    // the bar's parent, which is the frame.
    frame->addChild(timer);
    return timer;
}

// --- Hints ---------------------------------------------------------------------------------

constexpr Vec2 kSingleMoveAnchor{0.2f, 0.9f};  // the fingertip of the one-leg drag hint
constexpr Vec2 kFingerAnchor{0.4f, 0.9f};      // the fingertip of every other finger hint
constexpr Vec2 kArrowAnchor{0.0f, 1.0f};       // the arrow's top-left corner
constexpr float kHintSpeed = 600.0f;           // units per second
constexpr float kSlowHintSpeed = 700.0f;
constexpr float kJumpHeight = 25.0f;  // parent units, not scaled by the ratios
// Each link in the chain is a Repeat of `kForever` cycles, and the next starts once the one before
// has used up its count.
constexpr int kChainedRepeats = 5;    // counted repeats chained after the delay

/// A new pointer sprite on `parent`, waiting outside the screen.
pd::Sprite* makePointer(pd::Node* parent, const std::string& picture, Vec2 anchor, int tag) {
    pd::Sprite* pointer = Gen.GetSprite(parent, 2, picture, GeneratorClass::kHintStart, GeneratorClass::kHintZOrder);
    if (!pointer) return nullptr;
    // Positions given to a hint then mean the tip of the finger or arrow, not the middle of the
    // picture.
    pointer->setAnchorPoint(anchor);
    // The tag is the handle for ClearInstruction. An earlier hint with the same tag is not removed
    // here.
    pointer->setTag(tag);
    pointer->stopAllActions();
    return pointer;
}

/// Runs the hint's cycle: after `delay`, five chained counted repeats (in effect forever).
void runCounted(pd::Sprite* pointer, float delay, const std::vector<pd::FiniteTimeAction*>& cycles) {
    // The delay stands outside the repeats, so it is waited once and not before each cycle.
    std::vector<pd::FiniteTimeAction*> steps{pd::DelayTime::create(delay)};
    for (pd::FiniteTimeAction* cycle : cycles) steps.push_back(pd::Repeat::create(cycle, GeneratorClass::kForever));
    pointer->runAction(pd::Sequence::create(steps));
}

// Takes a function rather than a finished cycle, so that each Repeat gets an action object of its
// own instead of five sharing one and its running state. A null `pointer`, as makePointer returns
// on failure, does nothing.
template <class MakeCycle>
void runCountedCycles(pd::Sprite* pointer, float delay, MakeCycle makeCycle) {
    if (!pointer) return;
    std::vector<pd::FiniteTimeAction*> cycles;
    for (int i = 0; i < kChainedRepeats; ++i) cycles.push_back(makeCycle());
    runCounted(pointer, delay, cycles);
}

// The scale targets are absolute, so they include the ratios that makePointer's scale mode 2 gave
// the sprite; a plain 1.1 would lose them. One cycle lasts 0.3 + 0.3 + 0.2 = 0.8 seconds.
pd::FiniteTimeAction* pressCycle(Vec2 point) {
    return pd::Sequence::create({pd::Place::create(point),
                                 pd::ScaleTo::create(0.3f, 1.1f * SCALE_RATIO_X, 1.1f * SCALE_RATIO_Y),
                                 pd::ScaleTo::create(0.3f, SCALE_RATIO_X, SCALE_RATIO_Y), pd::DelayTime::create(0.2f)});
}

// Each leg's time comes from its length, so the finger keeps one speed. With legs of 300 and 600
// units at speed 600 and no rest, a cycle takes 0.1 + 0.5 + 1.0 + 0.2 = 1.8 seconds. The Place at
// the start makes the finger jump back to `first` instead of gliding there.
pd::FiniteTimeAction* twoLegCycle(Vec2 first, Vec2 second, Vec2 third, float speed, float restAtSecond) {
    return pd::Sequence::create(
        {pd::Place::create(first), pd::DelayTime::create(0.1f),
         pd::MoveTo::create(Gen.GetMoveTime(first, second, speed), second), pd::DelayTime::create(restAtSecond),
         pd::MoveTo::create(Gen.GetMoveTime(third, second, speed), third), pd::DelayTime::create(0.2f)});
}

}  // namespace

GeneratorClass::GeneratorClass() = default;

GeneratorClass::~GeneratorClass() = default;

// --- Sprites -------------------------------------------------------------------------------

pd::Sprite* GeneratorClass::GetSprite(pd::Node* parent, int scaleMode, const std::string& fileName, Vec2 position) {
    return makeSprite(parent, &fileName, position, 0, kKeepOpacity, scaleMode);
}

pd::Sprite* GeneratorClass::GetSprite(pd::Node* parent, int scaleMode, const std::string& fileName, Vec2 position,
                                      int zOrder) {
    return makeSprite(parent, &fileName, position, zOrder, kKeepOpacity, scaleMode);
}

pd::Sprite* GeneratorClass::GetSprite(pd::Node* parent, int scaleMode, const std::string& fileName, Vec2 position,
                                      int zOrder, int opacity) {
    // A negative opacity becomes 0 here, or makeSprite would read it as `kKeepOpacity` and show
    // the sprite at its normal opacity.
    return makeSprite(parent, &fileName, position, zOrder, opacity < 0 ? 0 : opacity, scaleMode);
}

pd::Sprite* GeneratorClass::GetSprite(pd::Node* parent, int scaleMode, const std::string& fileName) {
    // No position was given, so the sprite sits at `kParkingPoint` until the caller places it.
    return makeSprite(parent, &fileName, kParkingPoint, 0, kKeepOpacity, scaleMode);
}

pd::Sprite* GeneratorClass::GetSprite(pd::Node* parent, const std::string& fileName) {
    return makeSprite(parent, &fileName, kParkingPoint, 0, kKeepOpacity, kNoScaling);
}

pd::Sprite* GeneratorClass::GetSprite(pd::Node* parent, int scaleMode, Vec2 position) {
    return makeSprite(parent, nullptr, position, 0, kKeepOpacity, scaleMode);
}

pd::Sprite* GeneratorClass::GetSprite(pd::Node* parent, int scaleMode, Vec2 position, int zOrder) {
    return makeSprite(parent, nullptr, position, zOrder, kKeepOpacity, scaleMode);
}

pd::Sprite* GeneratorClass::GetSprite(pd::Node* parent, int scaleMode) {
    // Unlike the forms that take a picture and no position, this one starts at the parent's
    // origin, not at the parking point.
    return makeSprite(parent, nullptr, Vec2{}, 0, kKeepOpacity, scaleMode);
}

pd::Sprite* GeneratorClass::GetSprite(pd::Node* parent) {
    return makeSprite(parent, nullptr, Vec2{}, 0, kKeepOpacity, kNoScaling);
}

Vec2 GeneratorClass::GetCenter(pd::Node* node) {
    if (!node) return {};
    // The content size takes no account of the node's scale, so the result is a point in the
    // node's own coordinates, fit for placing its children. A size of 200 by 40 gives (100, 20).
    const pd::Size size = node->getContentSize();
    return {size.width * 0.5f, size.height * 0.5f};
}

// --- Button feedback -----------------------------------------------------------------------

void GeneratorClass::PressButton(pd::Node* node, float scale) {
    if (!node) return;
    // Quick repeated presses would otherwise run several scalings at once. This also ends
    // everything else running on the node, such as the looping pulse started by the three-argument
    // form.
    node->stopAllActions();
    node->runAction(pd::Sequence::create(
        {pd::ScaleTo::create(0.2f, SCALE_RATIO * (scale + 0.1f)), pd::ScaleTo::create(0.2f, SCALE_RATIO * scale)}));
}

// For a node whose scale does not include `SCALE_RATIO`: it settles at `scale` itself, where
// PressButton settles at `SCALE_RATIO * scale`.
void GeneratorClass::PressButtonC(pd::Node* node, float scale) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(pd::Sequence::create({pd::ScaleTo::create(0.2f, scale + 0.1f), pd::ScaleTo::create(0.2f, scale)}));
}

// Passing a delay, even 0, selects this looping form instead of the single pulse. It does not stop
// actions already running. After the delay each cycle lasts 0.6 seconds: a wait, the growth and
// the return, 0.2 each.
void GeneratorClass::PressButton(pd::Node* node, float scale, float delay) {
    if (!node) return;
    auto* cycle =
        pd::Sequence::create({pd::DelayTime::create(0.2f), pd::ScaleTo::create(0.2f, SCALE_RATIO * (scale + 0.1f)),
                              pd::ScaleTo::create(0.2f, SCALE_RATIO * scale)});
    node->runAction(pd::Sequence::create({pd::DelayTime::create(delay), pd::Repeat::create(cycle, kForever)}));
}

// --- Progress bars -------------------------------------------------------------------------

pd::ProgressTimer* GeneratorClass::GetHorizontalProgress(pd::Node* parent, int scaleMode, const std::string& barFile,
                                                         Vec2 position) {
    return barOnParent(parent, scaleMode, barFile, position, kHorizontalBar);
}

pd::ProgressTimer* GeneratorClass::GetVerticalProgress(pd::Node* parent, int scaleMode, const std::string& barFile,
                                                       Vec2 position) {
    return barOnParent(parent, scaleMode, barFile, position, kVerticalBar);
}

pd::ProgressTimer* GeneratorClass::GetHorizontalProgress(pd::Node* parent, const std::string& frameFile,
                                                         const std::string& barFile, Vec2 position) {
    // The framed forms take no scale mode: the frame is scaled by the ratio of each axis, as in
    // mode 2, and `position` places the frame.
    return barInFrame(parent, frameFile, barFile, position, kHorizontalBar);
}

pd::ProgressTimer* GeneratorClass::GetVerticalProgress(pd::Node* parent, const std::string& frameFile,
                                                       const std::string& barFile, Vec2 position) {
    return barInFrame(parent, frameFile, barFile, position, kVerticalBar);
}

// --- Skeletons, timing, fly-ins ------------------------------------------------------------

pd::SkeletonNode* GeneratorClass::GetSpineAnimation(pd::Node* parent, int scaleMode, const std::string& skeletonName,
                                                    Vec2 position, const std::string& animation) {
    if (!checkParent(parent, "GetSpineAnimation")) return nullptr;
    // `skeletonName` is given without an extension: "dog" loads "dog.json" and "dog.atlas".
    pd::SkeletonNode* skeleton =
        pd::SkeletonNode::createWithFiles(skeletonName + ".json", skeletonName + ".atlas", 1.0f);
    if (!skeleton) return nullptr;
    skeleton->setAnimation(1, animation, true);
    // Plays at 70 percent of the authored speed, so 0.7 seconds of animation take one second.
    skeleton->setTimeScale(0.7f);
    skeleton->setDebugBonesEnabled(false);
    applyScaleMode(skeleton, scaleMode);
    skeleton->setPosition(position);
    parent->addChild(skeleton);
    return skeleton;
}

float GeneratorClass::GetMoveTime(Vec2 from, Vec2 to, float speed) {
    // Written as a negated comparison so that NaN is caught along with zero and negative speeds,
    // none of which may reach the division.
    if (!(speed > 0.0f)) {
        pd::logOnce("kit.move-time", pd::LogLevel::Warning, "kit", "GetMoveTime with speed %g: taken as instant",
                    static_cast<double>(speed));
        return 0.0f;
    }
    // 300 units at 600 units per second give 0.5 seconds.
    return from.distance(to) / speed;
}

namespace {

// Returns a list of steps, not a finished sequence, so that FillAction can append its exit. The
// node travels and tilts together for 0.5 seconds, holds for 1.5, then turns upright at once.
// `direction` gives the tilt its sign: -1 with an angle of 15 tilts to -15, and 0 means no tilt.
std::vector<pd::FiniteTimeAction*> flyIn(Vec2 target, int direction, int angle) {
    return {pd::Spawn::create(
                {pd::MoveTo::create(0.5f, target), pd::RotateTo::create(0.5f, static_cast<float>(direction * angle))}),
            pd::DelayTime::create(1.5f), pd::RotateTo::create(0.0f, 0.0f)};
}

}  // namespace

void GeneratorClass::FillAction(pd::Node* node, Vec2 target, int direction, int angle) {
    if (!node) return;
    // Used for directions other than 1 and -1: the node then leaves towards the parent's origin.
    Vec2 exit{0.0f, 0.0f};
    if (direction == 1)
        exit = {-300.0f * SCALE_RATIO_X, target.y};  // off the left edge
    else if (direction == -1)
        exit = {1050.0f * SCALE_RATIO_X, target.y};  // off the right edge
    std::vector<pd::FiniteTimeAction*> steps = flyIn(target, direction, angle);
    // The exit follows the hold, so the whole motion lasts 2.5 seconds. The node stays a child of
    // its parent afterwards.
    steps.push_back(pd::MoveTo::create(0.5f, exit));
    node->runAction(pd::Sequence::create(steps));
}

void GeneratorClass::FillAction2(pd::Node* node, Vec2 target, int direction, int angle) {
    if (!node) return;
    // The same entrance without an exit: the node remains at `target`, upright.
    node->runAction(pd::Sequence::create(flyIn(target, direction, angle)));
}

// --- Hints ---------------------------------------------------------------------------------

void GeneratorClass::SetMoveInstruction(pd::Node* parent, Vec2 start, Vec2 end, float delay) {
    // The move takes 0.8 seconds whatever the distance, unlike the tagged form, whose time follows
    // from the length. Capturing by reference works because the cycles are all built before this
    // call returns.
    runCountedCycles(makePointer(parent, "finger.png", kSingleMoveAnchor, kHintTag), delay, [&] {
        return pd::Sequence::create(
            {pd::Place::create(start), pd::MoveTo::create(0.8f, end), pd::DelayTime::create(0.3f)});
    });
}

void GeneratorClass::SetDoubleMoveInstruction(pd::Node* parent, Vec2 first, Vec2 second, Vec2 third, float delay) {
    runCountedCycles(makePointer(parent, "finger.png", kFingerAnchor, kHintTag), delay,
                     [&] { return twoLegCycle(first, second, third, kHintSpeed, 0.0f); });
}

void GeneratorClass::SetDDoubleMoveInstruction(pd::Node* parent, Vec2 first, Vec2 second, Vec2 third, float delay) {
    // Differs from SetDoubleMoveInstruction in its speed of 700 units per second and in the 0.3
    // second rest at `second`.
    runCountedCycles(makePointer(parent, "finger.png", kFingerAnchor, kHintTag), delay,
                     [&] { return twoLegCycle(first, second, third, kSlowHintSpeed, 0.3f); });
}

void GeneratorClass::SetScaleInstruction(pd::Node* parent, Vec2 point, float delay) {
    runCountedCycles(makePointer(parent, "finger.png", kFingerAnchor, kHintTag), delay,
                     [&] { return pressCycle(point); });
}

void GeneratorClass::SetJumpInstruction(pd::Node* parent, Vec2 point, float delay) {
    // The jump ends where it began, so the arrow bounces twice on `point` within 0.4 seconds and
    // then rests for 0.5.
    runCountedCycles(makePointer(parent, "IndiArrow.png", kArrowAnchor, kHintTag), delay, [&] {
        return pd::Sequence::create(
            {pd::Place::create(point), pd::JumpTo::create(0.4f, point, kJumpHeight, 2), pd::DelayTime::create(0.5f)});
    });
}

void GeneratorClass::SetMoveInstruction(pd::Node* parent, Vec2 start, Vec2 end, int tag, float delay) {
    (void)delay;  // these forms start at once
    pd::Sprite* pointer = makePointer(parent, "finger.png", kFingerAnchor, tag);
    if (!pointer) return;
    // Loops through RepeatForever rather than counted repeats, which is possible as no delay step
    // has to come first in a sequence.
    pointer->runAction(pd::RepeatForever::create(
        pd::Sequence::create({pd::Place::create(start), pd::MoveTo::create(GetMoveTime(start, end, kHintSpeed), end),
                              pd::DelayTime::create(0.3f)})));
}

void GeneratorClass::SetScaleInstruction(pd::Node* parent, Vec2 point, int tag, float delay) {
    (void)delay;
    pd::Sprite* pointer = makePointer(parent, "finger.png", kFingerAnchor, tag);
    if (!pointer) return;
    pointer->runAction(pd::RepeatForever::create(pressCycle(point)));
}

// Reaches hints made without a tag of their own. Those from the forms that take a tag must be
// cleared with that tag, unless it was `kHintTag`.
void GeneratorClass::ClearInstruction(pd::Node* parent) { ClearInstruction(parent, kHintTag); }

void GeneratorClass::ClearInstruction(pd::Node* parent, int tag) {
    // The match is by tag alone, so a tag chosen for a hint must not be shared with another child
    // of the same parent.
    if (parent) parent->removeChildByTag(tag, true);
}
