/*
 * Mounts a tmpfs of a given size over a folder and fills it with one filler file, which Empty
 * removes to give the space back.
 */
#include "support/small_disk.h"

#include <sys/mount.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <fmt/format.h>

namespace NORV::Testing {

SmallDisk::SmallDisk(std::uint64_t bytes, std::filesystem::path folder) : m_Folder(std::move(folder)) {
    std::filesystem::create_directories(m_Folder);
    const std::string options = fmt::format("size={},mode=0700", bytes);
    m_IsMounted = mount("tmpfs", m_Folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    // A lazy unmount succeeds even while files there are still open.
    if (m_IsMounted) umount2(m_Folder.c_str(), MNT_DETACH);
}

std::uint64_t SmallDisk::FreeBytes() const {
    return std::filesystem::space(m_Folder).available;
}

void SmallDisk::FillUpTo(std::uint64_t leftBytes) {
    // Appending lets a later call add to the filler already there.
    std::ofstream filler(m_Folder / "filler", std::ios::binary | std::ios::app);
    const std::string block(64 << 10, 'f');
    while (filler && FreeBytes() > leftBytes) {
        // The last block is trimmed: with 10 KiB too much free, it writes 10 KiB, not 64.
        const std::uint64_t bytes = std::min<std::uint64_t>(block.size(), FreeBytes() - leftBytes);
        filler.write(block.data(), static_cast<std::streamsize>(bytes));
        filler.flush();
    }
}

void SmallDisk::Empty() {
    std::filesystem::remove(m_Folder / "filler");
}

}  // namespace NORV::Testing
