// Engine objects (game objects and components) and weak references to them. A reference to a
// destroyed object reads as empty, so scene data may keep references that outlive their target.
#pragma once

#include <memory>

namespace wp {

class Object {
public:
    Object() = default;
    Object(const Object&) : life_(std::make_shared<char>()) {} // a copy is a new object
    // Assignment keeps this object's own life, so assigning an object to itself changes nothing.
    Object& operator=(const Object&) { return *this; } // NOLINT(bugprone-unhandled-self-assignment): see above
    virtual ~Object() = default;

    [[nodiscard]] bool alive() const { return life_ != nullptr; }

protected:
    void endLife() { life_.reset(); }

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->life_ : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    [[nodiscard]] T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> life_;
};

} // namespace wp
