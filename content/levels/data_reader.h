// Typed reading of a JSON data file whose every complaint names the file and the place in it
// ("levels.json: levels[3].objectives[0].kind: ...").
#pragma once

#include "platform/json.h"
#include "platform/math.h"
#include "platform/ui.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wp::content {

// what() reads "FILE: PATH: PROBLEM" ("FILE: PROBLEM" at the top level).
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string path, std::string problem)
        : std::runtime_error(file + ": " + (path.empty() ? "" : path + ": ") + problem), file_(std::move(file)),
          path_(std::move(path)), problem_(std::move(problem)) {}
    [[nodiscard]] const std::string& file() const { return file_; }
    // Where the value sits, as DataNode::path() says it ("levels[3].spawn.at"; empty: the top).
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }

private:
    std::string file_;
    std::string path_;
    std::string problem_;
};

// A value of a document and where it sits. Every reader throws DataError on a value of the wrong
// kind or outside its range.
class DataNode {
public:
    DataNode(const json::Value& value, std::string file, std::string path = {});

    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const std::string& path() const { return path_; }

    // The member `key` (required), or nothing when it is absent.
    [[nodiscard]] DataNode at(std::string_view key) const;
    [[nodiscard]] std::optional<DataNode> find(std::string_view key) const;
    // Refuses members other than these (a misspelt key would otherwise be ignored quietly).
    void allowOnly(std::initializer_list<std::string_view> keys) const;

    [[nodiscard]] std::vector<DataNode> items() const; // an array
    void expectObject() const { expect(json::Kind::object); }
    [[nodiscard]] double number(double min, double max) const;
    // A number as the float it becomes, inside min..max when compared as that float, so a bound
    // written as a decimal (0.1) is inside.
    [[nodiscard]] float real(float min, float max) const;
    [[nodiscard]] int integer(int min, int max) const;
    [[nodiscard]] bool boolean() const;
    [[nodiscard]] std::string text() const;
    [[nodiscard]] Vec2 vec2(float min, float max) const; // [x, y]
    [[nodiscard]] Vec3 vec3(float min, float max) const; // [x, y, z]
    [[nodiscard]] Color color() const;                   // [r, g, b] or [r, g, b, a], each 0..1

    // Member shorthands: the member's value, or `otherwise` when it is absent.
    [[nodiscard]] float real(std::string_view key, float min, float max, float otherwise) const;
    [[nodiscard]] int integer(std::string_view key, int min, int max, int otherwise) const;
    [[nodiscard]] bool boolean(std::string_view key, bool otherwise) const;

    [[noreturn]] void fail(const std::string& problem) const;

private:
    void expect(json::Kind kind) const;
    [[nodiscard]] std::vector<float> numbers(std::size_t count, std::size_t maxCount, float min, float max) const;

    const json::Value* value_;
    std::string file_;
    std::string path_;
};

} // namespace wp::content
