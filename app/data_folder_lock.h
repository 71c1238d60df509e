// One wreckpark per data folder: an exclusive lock on the folder, held for the whole run, so two
// processes never write over each other's progress.
#pragma once

#include <filesystem>

namespace wp {

class DataFolderLock {
public:
    // Takes the lock on `folder` without waiting. A folder that cannot be opened or locked for
    // another reason (no such folder, a file system without locks) is not locked and not held
    // elsewhere: the store then reports its own trouble.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when another process holds the lock on the folder.
    [[nodiscard]] bool heldElsewhere() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

} // namespace wp
