// Ref: intrusive reference counting for nodes, actions and shared resources, and RefPtr, the
// owning handle. A new object starts with one reference; `create()` factories hand that
// reference to the autorelease pool, which the director drains at the end of every frame, so
// an object nobody retained by then is destroyed. Parents own children through RefPtr; scene
// members are plain non-owning pointers into the tree. Game thread only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace pd {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++references_; }
    /// Drops one reference; the object is destroyed when none is left.
    void release();
    /// Gives the caller's reference to the current autorelease pool.
    Ref* autorelease();
    int getReferenceCount() const { return references_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int references_ = 1;
};

/// Owning handle: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    /// Retains `object` (the caller keeps its own reference).
    explicit RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.object_) {}
    RefPtr(RefPtr&& o) noexcept : object_(o.object_) { o.object_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (object_) object_->release();
    }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        RefPtr().swap(*this);
        return *this;
    }

    /// Takes over a reference the caller already holds (no extra retain).
    static RefPtr adopt(T* object) {
        RefPtr p;
        p.object_ = object;
        return p;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& o) const { return object_ == o.object_; }
    bool operator!=(const RefPtr& o) const { return object_ != o.object_; }
    void swap(RefPtr& o) noexcept { std::swap(object_, o.object_); }

private:
    T* object_ = nullptr;
};

/// Holds the references given up by autorelease() until drain(). The director drains it once
/// per frame; tests and tools that run no frames drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    /// Releases every held reference; objects released during the drain are handled too.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace pd
