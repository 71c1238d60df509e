// Class-wide fields whose values belong to the engine: `static PerEngine<int> Levelindex;` reads
// and writes like a plain static, but each engine made starts it from its initial value and its
// value goes with its engine (tests and the fuzz harness make one engine after another).
#pragma once

#include "platform/engine.h"

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace wp {
namespace detail {

template <class T>
concept Dereferenceable = requires(const T& t) {
    *t;
};
template <class T>
concept WithGet = requires(const T& t) {
    t.get();
};
template <class T>
concept WithArrow = std::is_pointer_v<T> || requires(T& t) {
    t.operator->();
};

} // namespace detail

template <class T>
class PerEngine {
public:
    PerEngine() = default;
    explicit PerEngine(T initial) : initial_(std::move(initial)) {}
    PerEngine(const PerEngine&) = delete;
    PerEngine& operator=(const PerEngine&) = delete;

    // The current engine's value (made from the initial value on first use).
    [[nodiscard]] T& value() const;
    [[nodiscard]] const T& initial() const { return initial_; }

    operator T&() const { return value(); }
    PerEngine& operator=(T v) {
        value() = std::move(v);
        return *this;
    }
    // Member access into the value; a Ref<> or pointer forwards to its target.
    decltype(auto) operator->() const {
        if constexpr (detail::WithArrow<T>)
            return value();
        else
            return &value();
    }
    decltype(auto) operator*() const requires detail::Dereferenceable<T> { return *value(); }
    // A reference field's target, or null.
    auto* get() const requires detail::WithGet<T> { return value().get(); }
    explicit operator bool() const requires std::is_constructible_v<bool, const T&> {
        return static_cast<bool>(value());
    }

private:
    T initial_{};
};

// The engine's values of every PerEngine field; the engine makes it first, so it goes before the
// facilities (Android interop) that those values may hold handles into.
class ClassWideValues : public Extension {
public:
    explicit ClassWideValues(Engine&) {}

    template <class T>
    T& of(const PerEngine<T>& field) {
        auto [slot, made] = values_.try_emplace(&field);
        if (made)
            slot->second = std::make_shared<T>(field.initial());
        return *static_cast<T*>(slot->second.get());
    }

private:
    std::unordered_map<const void*, std::shared_ptr<void>> values_;
};

template <class T>
T& PerEngine<T>::value() const {
    return engine().extension<ClassWideValues>().of(*this);
}

} // namespace wp
