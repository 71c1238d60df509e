// One wreckpark per data folder: flock() on the folder itself, so nothing has to be written
// into it (it may be full or read-only).
#include "app/data_folder_lock.h"

#include "platform/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace wp {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return;
    busy_ = errno == EWOULDBLOCK;
    if (!busy_)
        log::error("cannot lock the data folder " + folder.string() + ": " + std::strerror(errno));
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor releases the lock
}

} // namespace wp
