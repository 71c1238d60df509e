// The files of a progress store on disk: which names it owns, and moving a damaged store aside
// without ever replacing an existing file.
#include "platform/store/store_files.h"
#include "platform/store.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <system_error>

namespace wp {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view corruptMark = ".corrupt-";
constexpr std::array<std::string_view, 3> siblings{"-wal", "-shm", "-journal"};

fs::path withSuffix(fs::path file, std::string_view suffix) {
    file += std::string(suffix);
    return file;
}

bool present(const fs::path& file) {
    std::error_code ignored;
    return fs::symlink_status(file, ignored).type() != fs::file_type::not_found;
}

// rename() that fails with EEXIST instead of replacing `to`.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // The file system cannot rename atomically without replacing: check first instead.
    if (present(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void moveOrThrow(const fs::path& from, const fs::path& to) {
    if (!renameNoReplace(from, to))
        throw fs::filesystem_error("cannot move the store file aside", from, to,
                                   std::error_code(errno, std::generic_category()));
}

bool nameTaken(const fs::path& target) {
    if (present(target))
        return true;
    for (std::string_view sibling : siblings)
        if (present(withSuffix(target, sibling)))
            return true;
    return false;
}

} // namespace

bool Store::ownsFile(std::string_view name) {
    if (!name.starts_with(fileName))
        return false;
    std::string_view rest = name.substr(fileName.size());
    if (rest.starts_with(corruptMark)) {
        rest.remove_prefix(corruptMark.size());
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        if (digits == 0)
            return false;
        rest.remove_prefix(digits);
    }
    if (rest.empty())
        return true;
    for (std::string_view sibling : siblings)
        if (rest == sibling)
            return true;
    return false;
}

namespace store {

fs::path moveAside(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path target = withSuffix(file, std::string(corruptMark) + std::to_string(n));
        if (nameTaken(target))
            continue;
        if (!renameNoReplace(file, target)) {
            if (errno == EEXIST || errno == ENOTEMPTY)
                continue; // taken between the check and the rename
            throw fs::filesystem_error("cannot move the store file aside", file, target,
                                       std::error_code(errno, std::generic_category()));
        }
        // The journal files belong to the damaged database: a fresh store must not replay them.
        for (std::string_view sibling : siblings) {
            const fs::path from = withSuffix(file, sibling);
            if (present(from))
                moveOrThrow(from, withSuffix(target, sibling));
        }
        return target;
    }
}

} // namespace store
} // namespace wp
