#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref<T> can point at. The life record outlives the object, so a weak
// reference can tell that its object is gone without touching freed memory.
class Object {
public:
    struct Life {
        bool alive = true;
    };

    Object() : _life(std::make_shared<Life>()) {}
    virtual ~Object() { _life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the engine has destroyed the object (at the end of the frame of the Destroy call).
    bool isAlive() const { return _life->alive; }
    const std::shared_ptr<const Life>& life() const { return _constLife; }

protected:
    void MarkGone() { _life->alive = false; }

private:
    std::shared_ptr<Life> _life;
    std::shared_ptr<const Life> _constLife{_life};
};

} // namespace engine
