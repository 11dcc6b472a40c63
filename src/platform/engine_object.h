#pragma once

#include <cstdint>
#include <memory>

#include "platform/assert.h"

namespace dv {

/// Base of everything the engine owns and game code refers to through `Ref`.
class EngineObject : public std::enable_shared_from_this<EngineObject> {
public:
    virtual ~EngineObject() = default;
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    /// Unique for the run of the program; never reused.
    [[nodiscard]] std::int32_t instanceId() const { return instanceId_; }
    /// Set when destruction is requested; the object reads as missing from then on.
    [[nodiscard]] bool isDestroyed() const { return destroyed_; }

protected:
    EngineObject();

private:
    friend class Engine;
    friend class SceneNode;
    std::int32_t instanceId_;
    bool destroyed_ = false;
};

/// A checked handle: reads as none once its target is destroyed (or was never set).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target)
            ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    [[nodiscard]] T* get() const {
        T* t = ptr_.lock().get();
        return t && !t->isDestroyed() ? t : nullptr;
    }
    T* operator->() const {
        T* t = get();
        DV_ASSERT(t, "used a reference whose object is missing (never set, or destroyed)");
        return t;
    }
    T& operator*() const {
        T* t = get();
        DV_ASSERT(t, "used a reference whose object is missing (never set, or destroyed)");
        return *t;
    }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace dv
