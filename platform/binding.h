// Binding by name: each component class declares, in one table, the operations that buttons,
// delayed calls, the host and the scenario runner may call, and the fields they may inspect.
//
//   const wp::ClassInfo GameManager::info{"GameManager",
//       {WP_OP(OnMissionStart), WP_OP(OnFailedAfter)},
//       {WP_FIELD(Sucesspanel), WP_STATIC(instance)}};
#pragma once

#include "platform/ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wp {

class Component;
class GameObject;
template <class T>
class PerEngine;

// An argument of a bound operation, or the value of a plain field.
using Value = std::variant<std::monostate, int, float, bool, std::string>;

enum class ValueKind { none, integer, real, boolean, text };

[[nodiscard]] std::string formatValue(const Value& value); // shortest round-trip decimals
// Converts an argument to the kind an operation takes (int -> float allowed); false if it cannot.
[[nodiscard]] bool coerceValue(Value& value, ValueKind kind);

struct OperationInfo {
    std::string_view name;
    ValueKind argument = ValueKind::none;
    void (*call)(Component&, const Value&) = nullptr;
};

struct FieldInfo {
    std::string_view name;
    ValueKind kind = ValueKind::none; // none: a reference field
    bool isStatic = false;
    Value (*get)(const Component*) = nullptr;
    void (*set)(Component*, const Value&) = nullptr;
    Object* (*getRef)(const Component*) = nullptr;
    // Rebinds a reference field (used when a template is copied); null for plain fields.
    void (*setRef)(Component*, Object*) = nullptr;
};

class ClassInfo {
public:
    ClassInfo(std::string_view name, std::vector<OperationInfo> operations, std::vector<FieldInfo> fields,
              const ClassInfo* base = nullptr);

    [[nodiscard]] std::string_view name() const { return name_; }
    [[nodiscard]] const OperationInfo* operation(std::string_view name) const;
    [[nodiscard]] const FieldInfo* field(std::string_view name) const;
    [[nodiscard]] const std::vector<FieldInfo>& fields() const { return fields_; }
    [[nodiscard]] const ClassInfo* base() const { return base_; }

    // The class of that name, or null.
    [[nodiscard]] static const ClassInfo* find(std::string_view name);

private:
    std::string_view name_;
    std::vector<OperationInfo> operations_;
    std::vector<FieldInfo> fields_;
    const ClassInfo* base_;
};

// Calls a bound operation by name; logs an error and returns false when the class has no such
// operation or the argument does not fit.
bool invokeByName(Component& target, std::string_view operation, Value argument = {});

namespace detail {

template <class T>
struct ValueKindOf {
    static constexpr ValueKind kind = ValueKind::none;
};
template <>
struct ValueKindOf<int> {
    static constexpr ValueKind kind = ValueKind::integer;
};
template <>
struct ValueKindOf<float> {
    static constexpr ValueKind kind = ValueKind::real;
};
template <>
struct ValueKindOf<bool> {
    static constexpr ValueKind kind = ValueKind::boolean;
};
template <>
struct ValueKindOf<std::string> {
    static constexpr ValueKind kind = ValueKind::text;
};

template <class T>
struct Decay {
    using type = std::remove_cvref_t<T>;
};

template <auto Method>
struct MethodTraits;
template <class C, class R, R (C::*M)()>
struct MethodTraits<M> {
    using Class = C;
    static constexpr ValueKind kind = ValueKind::none;
    static void call(Component& c, const Value&) { (static_cast<C&>(c).*M)(); }
};
template <class C, class R, class A, R (C::*M)(A)>
struct MethodTraits<M> {
    using Class = C;
    using Arg = typename Decay<A>::type;
    static constexpr ValueKind kind = ValueKindOf<Arg>::kind;
    static_assert(kind != ValueKind::none, "bound operations take no argument or an int, float, bool or text");
    static void call(Component& c, const Value& v) { (static_cast<C&>(c).*M)(std::get<Arg>(v)); }
};

template <auto Member>
struct MemberTraits;
template <class C, class T, T C::*M>
struct MemberTraits<M> {
    using Class = C;
    using Type = T;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct StaticValue {
    using type = T;
};
template <class T>
struct StaticValue<PerEngine<T>> {
    using type = T;
};
template <class T>
T& staticValue(T& v) {
    return v;
}
template <class T>
T& staticValue(PerEngine<T>& v) {
    return v.value();
}
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

} // namespace detail

template <auto Method>
OperationInfo op(std::string_view name) {
    using Traits = detail::MethodTraits<Method>;
    return {name, Traits::kind, &Traits::call};
}

template <auto Member>
FieldInfo field(std::string_view name) {
    using Traits = detail::MemberTraits<Member>;
    using C = typename Traits::Class;
    using T = typename Traits::Type;
    FieldInfo info{name};
    if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        info.getRef = [](const Component* c) -> Object* { return (static_cast<const C*>(c)->*Member).get(); };
        info.setRef = [](Component* c, Object* o) { static_cast<C*>(c)->*Member = dynamic_cast<Target*>(o); };
    } else {
        info.kind = detail::ValueKindOf<T>::kind;
        static_assert(detail::ValueKindOf<T>::kind != ValueKind::none, "fields are int, float, bool, text or Ref<>");
        info.get = [](const Component* c) -> Value { return static_cast<const C*>(c)->*Member; };
        info.set = [](Component* c, const Value& v) { static_cast<C*>(c)->*Member = std::get<T>(v); };
    }
    return info;
}

// A class-wide field (plain or PerEngine): a plain value, or a Ref<> / raw pointer to a component.
template <auto* Static>
FieldInfo staticField(std::string_view name) {
    using T = typename detail::StaticValue<std::remove_cvref_t<decltype(*Static)>>::type;
    FieldInfo info{name};
    info.isStatic = true;
    if constexpr (detail::IsRef<T>::value) {
        info.getRef = [](const Component*) -> Object* { return detail::staticValue(*Static).get(); };
    } else if constexpr (std::is_pointer_v<T>) {
        info.getRef = [](const Component*) -> Object* { return detail::staticValue(*Static); };
    } else {
        info.kind = detail::ValueKindOf<T>::kind;
        static_assert(detail::ValueKindOf<T>::kind != ValueKind::none, "fields are int, float, bool, text or Ref<>");
        info.get = [](const Component*) -> Value { return detail::staticValue(*Static); };
        info.set = [](Component*, const Value& v) { detail::staticValue(*Static) = std::get<T>(v); };
    }
    return info;
}

} // namespace wp

// Table entries named after the member itself; used inside a ClassInfo definition, where
// `Self` is the component class (declared by WP_COMPONENT).
#define WP_OP(method) ::wp::op<&Self::method>(#method)
#define WP_FIELD(member) ::wp::field<&Self::member>(#member)
#define WP_STATIC(member) ::wp::staticField<&Self::member>(#member)
