// The typed readers of a data file and their messages, each naming the file and the place of
// the value it complains about.
#include "content/levels/data_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace wp::content {
namespace {

// Reads typed values out of a parsed JSON tree. A DataNode couples a pointer to one value with its
// file name and path; find and items make child nodes with a longer path, and the typed readers
// check the kind, then the range, and end in fail, which throws. Nodes don't own their value, so
// the tree must outlive them. Numbers in messages use the stream's default six significant digits,
// so the float 0.1f widened to double still prints as 0.1.
std::string shortNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

DataNode::DataNode(const json::Value& value, std::string file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

void DataNode::fail(const std::string& problem) const { throw DataError(file_, path_, problem); }

void DataNode::expect(json::Kind kind) const {
    if (value_->kind != kind)
        fail("expected " + std::string(json::describe(kind)) + ", found " + std::string(json::describe(value_->kind)));
}

std::optional<DataNode> DataNode::find(std::string_view key) const {
    // Asking a value that is not an object for a member throws; only an absent key gives nothing.
    expect(json::Kind::object);
    if (const json::Value* member = value_->find(key))
        return DataNode(*member, file_, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
    return std::nullopt;
}

DataNode DataNode::at(std::string_view key) const {
    if (std::optional<DataNode> member = find(key))
        return *member;
    // fail never returns, so this path needs no value.
    fail("missing \"" + std::string(key) + "\"");
}

void DataNode::allowOnly(std::initializer_list<std::string_view> keys) const {
    expect(json::Kind::object);
    for (const json::Member& m : value_->members)
        if (std::find(keys.begin(), keys.end(), m.key) == keys.end()) {
            std::string known;
            for (std::string_view k : keys)
                known += (known.empty() ? "" : ", ") + std::string(k);
            fail("unknown key \"" + m.key + "\" (known: " + known + ")");
        }
}

std::vector<DataNode> DataNode::items() const {
    expect(json::Kind::array);
    std::vector<DataNode> out;
    out.reserve(value_->items.size());
    for (std::size_t i = 0; i < value_->items.size(); ++i)
        out.emplace_back(value_->items[i], file_, path_ + "[" + std::to_string(i) + "]");
    return out;
}

double DataNode::number(double min, double max) const {
    expect(json::Kind::number);
    const double v = value_->number;
    // Written as a negated in-range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(v >= min && v <= max))
        fail(shortNumber(v) + " is outside " + shortNumber(min) + " to " + shortNumber(max));
    return v;
}

float DataNode::real(float min, float max) const {
    expect(json::Kind::number);
    const double v = value_->number;
    // The magnitude test comes first because casting a double beyond float's range is undefined;
    // the || then skips the casts.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()) ||
        !(static_cast<float>(v) >= min && static_cast<float>(v) <= max))
        fail(shortNumber(v) + " is outside " + shortNumber(min) + " to " + shortNumber(max));
    return static_cast<float>(v);
}

int DataNode::integer(int min, int max) const {
    const double v = number(min, max);
    // number() has already held v between two ints, so the cast below cannot overflow. 2.0 passes
    // as 2, while 2.5 is refused.
    if (v != std::floor(v))
        fail(shortNumber(v) + " is not a whole number");
    return static_cast<int>(v);
}

bool DataNode::boolean() const {
    expect(json::Kind::boolean);
    return value_->boolean;
}

std::string DataNode::text() const {
    expect(json::Kind::text);
    return value_->text;
}

std::vector<float> DataNode::numbers(std::size_t count, std::size_t maxCount, float min, float max) const {
    expect(json::Kind::array);
    const std::size_t n = value_->items.size();
    // The message names just the two bounds, which reads correctly while maxCount is at most one
    // above count, as with the 3 or 4 of a colour.
    if (n < count || n > maxCount)
        fail("expected " + std::to_string(count) + (maxCount > count ? " or " + std::to_string(maxCount) : "") +
             " numbers, found " + std::to_string(n));
    std::vector<float> out;
    for (const DataNode& item : items())
        out.push_back(item.real(min, max));
    return out;
}

Vec2 DataNode::vec2(float min, float max) const {
    const std::vector<float> v = numbers(2, 2, min, max);
    return {v[0], v[1]};
}

Vec3 DataNode::vec3(float min, float max) const {
    const std::vector<float> v = numbers(3, 3, min, max);
    return {v[0], v[1], v[2]};
}

Color DataNode::color() const {
    const std::vector<float> v = numbers(3, 4, 0, 1);
    // Three numbers make an opaque colour, with alpha 1.
    return {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
}

float DataNode::real(std::string_view key, float min, float max, float otherwise) const {
    const std::optional<DataNode> member = find(key);
    // The default is returned without a range check. A member that is present but of the wrong
    // kind or out of range throws and does not fall back to it.
    return member ? member->real(min, max) : otherwise;
}

int DataNode::integer(std::string_view key, int min, int max, int otherwise) const {
    const std::optional<DataNode> member = find(key);
    return member ? member->integer(min, max) : otherwise;
}

bool DataNode::boolean(std::string_view key, bool otherwise) const {
    const std::optional<DataNode> member = find(key);
    return member ? member->boolean() : otherwise;
}

} // namespace wp::content
