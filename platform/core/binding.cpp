// Class tables by name, value formatting and calls of bound operations.
#include "platform/binding.h"

#include "platform/component.h"
#include "platform/log.h"

#include <charconv>
#include <map>

namespace wp {
namespace {

// Built on first use, so a ClassInfo can register itself whatever the order of static
// initialisation.
std::map<std::string_view, const ClassInfo*, std::less<>>& registry() {
    static std::map<std::string_view, const ClassInfo*, std::less<>> classes;
    return classes;
}

} // namespace

ClassInfo::ClassInfo(std::string_view name, std::vector<OperationInfo> operations, std::vector<FieldInfo> fields,
                     const ClassInfo* base)
    : name_(name), operations_(std::move(operations)), fields_(std::move(fields)), base_(base) {
    // The table keeps this object's address, so a ClassInfo must not move or die while lookups go
    // on. A second class of the same name replaces the first.
    registry()[name_] = this;
}

// Goes from the class itself up through its bases, so a derived operation hides a base one of the
// same name.
const OperationInfo* ClassInfo::operation(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const OperationInfo& op : c->operations_)
            if (op.name == name)
                return &op;
    return nullptr;
}

const FieldInfo* ClassInfo::field(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        for (const FieldInfo& f : c->fields_)
            if (f.name == name)
                return &f;
    return nullptr;
}

const ClassInfo* ClassInfo::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::string formatValue(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(float v) const {
            char buffer[32];
            // to_chars writes no terminating null, hence the end pointer below. 0.1f comes out as
            // "0.1".
            auto result = std::to_chars(buffer, buffer + sizeof buffer, v); // shortest round trip
            return std::string(buffer, result.ptr);
        }
    };
    return std::visit(Visitor{}, value);
}

// Widens only where the meaning is clear: int 3 becomes 3.0 for a real, but 3.0 is refused for an
// integer. On failure the value is left as it was, which lets invokeByName quote it in its error.
bool coerceValue(Value& value, ValueKind kind) {
    switch (kind) {
    // An operation without a parameter accepts whatever it is given and drops it.
    case ValueKind::none: value = std::monostate{}; return true;
    case ValueKind::integer: return std::holds_alternative<int>(value);
    case ValueKind::real:
        if (auto* i = std::get_if<int>(&value))
            value = static_cast<float>(*i);
        return std::holds_alternative<float>(value);
    case ValueKind::boolean: return std::holds_alternative<bool>(value);
    case ValueKind::text:
        if (!std::holds_alternative<std::string>(value) && !std::holds_alternative<std::monostate>(value))
            value = formatValue(value);
        else if (std::holds_alternative<std::monostate>(value))
            value = std::string();
        return true;
    }
    return false;
}

// Looks the operation up in the target's own class table, then converts the local copy of the
// argument. False means an error was logged and nothing was called.
bool invokeByName(Component& target, std::string_view operation, Value argument) {
    const ClassInfo& info = target.classInfo();
    const OperationInfo* op = info.operation(operation);
    if (!op) {
        log::error(std::string(info.name()) + " has no operation " + std::string(operation));
        return false;
    }
    if (!coerceValue(argument, op->argument)) {
        log::error(std::string(info.name()) + "." + std::string(operation) + " cannot take the argument \"" +
                   formatValue(argument) + "\"");
        return false;
    }
    op->call(target, argument);
    return true;
}

} // namespace wp
