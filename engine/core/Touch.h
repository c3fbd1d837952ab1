// Touch: one finger's contact, in design units (origin bottom-left, y up). Handed to touch
// listeners by the EventDispatcher, which owns it for the life of the contact. Game thread only.
#pragma once

#include "engine/base/Vec2.h"

namespace pd {

class Touch {
public:
    int getId() const { return id_; }
    /// Where the finger is now, in world (design) units.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void begin(int id, Vec2 location) {
        id_ = id;
        location_ = previous_ = start_ = location;
    }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace pd
