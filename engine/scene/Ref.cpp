#include "engine/scene/Ref.h"

#include <cassert>

namespace pd {

Ref::~Ref() = default;

void Ref::release() {
    assert(references_ > 0 && "released more often than retained");
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // A destructor may autorelease again (rare); loop until the pool stays empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace pd
