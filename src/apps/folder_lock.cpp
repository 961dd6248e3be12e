/*
 * Holds a folder through an exclusive flock on a file named lock inside it. The open descriptor
 * carries the lock from the constructor until the destructor closes it.
 */
#include "apps/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace NORV {

FolderLock::FolderLock(const std::filesystem::path& folder)
    : m_File(open((folder / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
    if (m_File < 0) throw std::runtime_error("The data folder " + folder.string() + " cannot be written.");
    if (flock(m_File, LOCK_EX | LOCK_NB) == 0) return;
    // A constructor that throws gets no destructor call, so the descriptor is closed here.
    close(m_File);
    throw std::runtime_error("Velkor is already running with the data folder " + folder.string() +
                             "; close it, or give this copy another with --data.");
}

FolderLock::~FolderLock() {
    close(m_File);
}

}  // namespace NORV
