// A fresh temporary directory for one test, removed with everything in it at the end of scope.
#pragma once

#include <filesystem>
#include <string_view>

namespace wp::test {

class TempDir {
public:
    // Creates a new, empty directory under the system's temporary folder (wreckpark-XXXXXX).
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return root_; }
    // path() / name
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};

} // namespace wp::test
