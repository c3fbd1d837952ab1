#include "kit/FloatMotion.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/Node.h"

void FloatMotion::start(pd::Node* node, pd::Vec2 drift, float driftSeconds, float rockDegrees, float rockSeconds) {
    if (!node) return;
    node->runAction(pd::RepeatForever::create(pd::Sequence::create(
        {pd::MoveBy::create(driftSeconds, drift), pd::MoveBy::create(driftSeconds, drift * -1.0f)})));
    // The rest is a turn by nothing, so the three steps keep one pace.
    node->runAction(pd::RepeatForever::create(
        pd::Sequence::create({pd::RotateBy::create(rockSeconds, rockDegrees), pd::RotateBy::create(rockSeconds, 0.0f),
                              pd::RotateBy::create(rockSeconds, -rockDegrees)})));
}
