#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to a scene object or component: reads as empty once the object is destroyed.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object) {
            _life = static_cast<const Object*>(object)->life();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr when it was never set or is gone.
    T* get() const { return (_life && _life->alive) ? _ptr : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        assert(get() && "Ref: the object is gone or was never set; test the Ref before using it");
        return get();
    }
    T& operator*() const { return *operator->(); }

    // True when this Ref was set to an object, live or not ("a reference that went stale").
    bool wasSet() const { return _ptr != nullptr; }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<const Object::Life> _life;
};

} // namespace engine
