// The files of a progress store on disk: moving a damaged store file aside.
// Internal to platform/store.
#pragma once

#include <filesystem>

namespace wp::store {

// Renames `file` and its -wal, -shm and -journal siblings to "<file>.corrupt-N" (plus the same
// suffix), with the smallest N for which none of those names exists; an existing file is never
// replaced. Returns the new name of `file`; throws std::filesystem::filesystem_error on failure.
std::filesystem::path moveAside(const std::filesystem::path& file);

} // namespace wp::store
