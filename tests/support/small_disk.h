#pragma once

// A filesystem of a few megabytes of the test's own, mounted over a folder, so that a test can fill the disk under the
// services and see what they do then. Mounting needs root; a test skips when it could not.
//
//     SmallDisk disk(32 << 20, folder);
//     if (!disk.IsMounted()) GTEST_SKIP() << SmallDisk::NotMounted;
//     disk.FillUpTo(1 << 20);                     // 1 MiB left

#include <cstdint>
#include <filesystem>

namespace NORV::Testing {

class SmallDisk {
public:
    static constexpr const char* NotMounted = "This test mounts a filesystem of its own, which needs root";

    /// Over `folder`, which it makes, until it goes.
    SmallDisk(std::uint64_t bytes, std::filesystem::path folder);
    SmallDisk(const SmallDisk&) = delete;
    ~SmallDisk();

    bool IsMounted() const { return m_IsMounted; }
    const std::filesystem::path& Path() const { return m_Folder; }
    /// What a process may still write there.
    std::uint64_t FreeBytes() const;
    /// Writes a file of filler until no more than `leftBytes` are free, or the disk is full.
    void FillUpTo(std::uint64_t leftBytes);
    /// Takes the filler away again.
    void Empty();

private:
    std::filesystem::path m_Folder;
    bool m_IsMounted = false;
};

}  // namespace NORV::Testing
