/*
 * Nodes are measured by their boxes in world space, which serves as the screen's design space, so
 * aiming and visibility tests agree whatever layer a node sits in. tapNext() combines these tests
 * and queues a tap only when all of them pass.
 */
#include "platform/autoplay/SceneLook.h"

#include "engine/base/AffineTransform.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "platform/autoplay/Gesture.h"
#include "scenes/activities/ActivityScene.h"

namespace pd {

namespace {

// The bounding box is already in the parent's space, so the parent's transform is applied; using
// the node's own would count its position and scale twice.
Rect screenBox(const Node* node) {
    const Node* parent = node->getParent();
    const Rect box = node->getBoundingBox();
    return parent ? parent->getNodeToWorldTransform().apply(box) : box;
}

}  // namespace

Vec2 SceneLook::centre(const Node* node) {
    if (!node) return {};
    const Rect box = screenBox(node);
    return {box.getMidX(), box.getMidY()};
}

Vec2 SceneLook::onScreen(const Node* parent, Vec2 point) { return parent ? parent->convertToWorldSpace(point) : point; }

Vec2 SceneLook::centreIn(const Node* layer, const Node* node) { return layer->convertToNodeSpace(centre(node)); }

// A hidden ancestor hides the node too, and both width and height must reach minSize.
bool SceneLook::isShown(const Node* node, float minSize) {
    if (!node || !node->isVisible()) return false;
    for (const Node* up = node->getParent(); up; up = up->getParent()) {
        if (!up->isVisible()) return false;
    }
    const Rect box = screenBox(node);
    return box.size.width >= minSize && box.size.height >= minSize;
}

bool SceneLook::isSettled(const Node* node) { return node && node->getNumberOfRunningActions() == 0; }

bool SceneLook::isOnScreen(Vec2 point) {
    const Size visible = Director::instance().getVisibleSize();
    return point.x >= 0.0f && point.x <= visible.width && point.y >= 0.0f && point.y <= visible.height;
}

// On false nothing was queued, so the caller can simply try again on a later frame.
bool SceneLook::tapNext(const ActivityScene& scene, Gesture& gesture) {
    const Sprite* next = scene.nextButton;
    // Sliding in, it runs its move and its pulse; once there, only the pulse.
    if (scene.isLeaving() || !isShown(next) || next->getNumberOfRunningActions() != 1) return false;
    const Vec2 at = centre(next);
    if (!isOnScreen(at)) return false;
    gesture.tap(at);
    return true;
}

// Both ends are included; low must not exceed high.
int SceneLook::pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

}  // namespace pd
