#pragma once

#include <filesystem>

namespace NORV {

/// Keeps a second program out of a data folder while it lives. The system lifts it if the process dies.
class FolderLock {
public:
    /// Throws when another program holds the folder, or it cannot be written.
    explicit FolderLock(const std::filesystem::path& folder);
    FolderLock(const FolderLock&) = delete;
    ~FolderLock();

private:
    int m_File;
};

}  // namespace NORV
