// Engine objects (game objects and components) and weak references to them. A reference to a
// destroyed object reads as empty, so scene data may keep references that outlive their target.
#pragma once

#include <memory>

namespace wp {

class Object {
public:
    Object() = default;
    Object(const Object&) {} // a copy is a new object
    // Assignment keeps this object's own life, so assigning an object to itself changes nothing.
    Object& operator=(const Object&) { return *this; } // NOLINT(bugprone-unhandled-self-assignment): see above
    virtual ~Object() = default;

    [[nodiscard]] bool alive() const { return !ended_; }

protected:
    void endLife() {
        ended_ = true;
        life_.reset();
    }

private:
    template <class T>
    friend class Ref;
    // The token references watch, made when the first reference is taken: most objects of a
    // scene are never referred to, and then cost no allocation for it. Empty once life ended.
    [[nodiscard]] const std::shared_ptr<char>& life() const {
        if (!life_ && !ended_)
            life_ = std::make_shared<char>();
        return life_;
    }

    mutable std::shared_ptr<char> life_;
    bool ended_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->life() : nullptr) {}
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
