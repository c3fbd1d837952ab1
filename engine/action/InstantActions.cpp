/*
 * Applies a single change to the target node whenever update is called, ignoring the progress
 * value. Running once is therefore up to the caller: a Sequence or Spawn calls update(1) directly
 * when the action is reached. Each update first checks target_, so without a target it does
 * nothing.
 */
#include "engine/action/InstantActions.h"

#include <new>

#include "engine/scene/Node.h"

namespace pd {
namespace {}  // namespace

Place* Place::create(Vec2 position) { return autoreleased(new (std::nothrow) Place(position)); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

Show* Show::create() { return autoreleased(new (std::nothrow) Show()); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new (std::nothrow) Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new (std::nothrow) RemoveSelf(cleanup)); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new (std::nothrow) CallFunc(std::move(function)));
}
void CallFunc::update(float) {
    // Calling an empty std::function would throw, so a missing callback is skipped.
    if (!target_ || !function_) return;
    // Keep the function alive even if the call stops this action and drops it.
    std::function<void()> call = function_;
    call();
}

}  // namespace pd
