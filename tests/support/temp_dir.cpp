// A fresh temporary directory for one test, removed at the end of scope.
#include "tests/support/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace wp::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wreckpark-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    root_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored; // a failed clean-up must not fail the test that used the folder
    std::filesystem::remove_all(root_, ignored);
}

} // namespace wp::test
