// Object: base of everything that can be destroyed while others refer to it.
// Ref<T>: a non-owning reference that reads as null once its object is gone.
//
// Each Object owns a small shared liveness flag; a Ref keeps the flag alive (not the object) and
// checks it on every access, so a reference to a destroyed object never dangles.
#pragma once

#include <memory>

namespace engine {

class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *alive_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The liveness flag: true until the object is deleted. Shared with every Ref and tween.
    const std::shared_ptr<bool>& LifeToken() const { return alive_; }

private:
    std::shared_ptr<bool> alive_;
};

/// Weak view of a liveness flag: true while the object it came from exists.
class LifeWatch {
public:
    LifeWatch() = default;
    explicit LifeWatch(const Object* o) : alive_(o ? o->LifeToken() : nullptr) {}
    bool Alive() const { return alive_ && *alive_; }
    bool Watching() const { return alive_ != nullptr; }
    /// The flag Alive reads (nullptr when not watching); valid while this watch holds it.
    const bool* Flag() const { return alive_.get(); }
    void Reset() { alive_.reset(); }

private:
    std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), watch_(p) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.Get()), watch_(o.Get()) {}

    /// The object, or nullptr when it was never set or has been destroyed.
    T* Get() const { return watch_.Alive() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return Get() == o.Get();
    }

private:
    T* ptr_ = nullptr;
    LifeWatch watch_;
};

}  // namespace engine
