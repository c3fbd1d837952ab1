#include "engine/action/InstantActions.h"

#include <new>

#include "engine/scene/Node.h"

namespace pd {
namespace {

template <class T, class... Args>
T* make(Args&&... args) {
    T* action = new (std::nothrow) T(std::forward<Args>(args)...);
    if (action) action->autorelease();
    return action;
}

}  // namespace

Place* Place::create(Vec2 position) { return make<Place>(position); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

Show* Show::create() { return make<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return make<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> function) { return make<CallFunc>(std::move(function)); }
void CallFunc::update(float) {
    if (!target_ || !function_) return;
    // Keep the function alive even if the call stops this action and drops it.
    std::function<void()> call = function_;
    call();
}

}  // namespace pd
