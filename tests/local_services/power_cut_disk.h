#pragma once
// A disk that a power cut can catch: the database's files and their logs are written through to the folder as ever,
// while the disk keeps beside them what each held at its last flush and the writes made since, which a cut may lose in
// part and in any order; and, of every other file and folder, which names their folder held at its last flush.
//
//     PowerCutDisk disk;                 // the default for every database opened from now on
//     ... answer calls ...
//     disk.CopyAfterACut(running, crashed, PowerCutDisk::NoneReached);

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace NORV::Testing {

class PowerCutDisk {
public:
    /// Which of a file's writes since its last flush reached the disk, by their order (0 the first) and count.
    using Reached = std::function<bool(const std::string& file, std::size_t write, std::size_t writes)>;
    static bool NoneReached(const std::string&, std::size_t, std::size_t) { return false; }

    PowerCutDisk();
    PowerCutDisk(const PowerCutDisk&) = delete;
    ~PowerCutDisk();

    /// From now on a flush reaches the disk no more: the power is going, and what is written stays unflushed.
    void CutFlushes();
    /// The number of writes to the file since its last flush.
    std::size_t Unflushed(const std::filesystem::path& file) const;
    /// Writes to `to` the folder's files as the disk holds them after a cut: what each held at its last flush, and the
    /// writes since that `reached` keeps, where a write beyond the file's end leaves zeros before it.
    void CopyAfterACut(const std::filesystem::path& folder, const std::filesystem::path& to,
                       const Reached& reached) const;
    /// Copies the whole of the folder, its subfolders too, to `to` as the disk holds it after a cut: the databases and
    /// their logs as `CopyAfterACut` writes them, and every other file under the names that its folder held when it
    /// was last flushed, so that a file put in place under a name since is the one that was there before, or none,
    /// and a folder made since is not there.
    void CopyTreeAfterACut(const std::filesystem::path& folder, const std::filesystem::path& to,
                           const Reached& reached) const;

    struct File {
        /// What the disk holds of it.
        std::string flushed;
        /// A write, or a cut to `offset` bytes where `bytes` is empty and `isTruncation`.
        struct Write {
            std::uint64_t offset;
            std::string bytes;
            bool isTruncation = false;
        };
        std::vector<Write> unflushed;
    };

private:
    friend struct PowerCutCalls;
    File* Track(const std::string& path);
    void Wrote(File& file, File::Write write);
    void Flushed(File& file);
    void Deleted(const std::string& path);
    /// A name that a file is put in place under, or a folder made; and a folder whose names are flushed.
    void Naming(const std::string& path, bool isFolder);
    void FolderFlushed(const std::string& path);

    sqlite3_vfs m_Vfs{};
    mutable std::mutex m_Mutex;
    std::map<std::string, File> m_Files;
    /// The names given since their folder was last flushed, each with what the disk holds under it: the file there
    /// before, or nothing.
    std::map<std::string, std::optional<std::string>> m_Unflushed;
    bool m_IsFlushing = true;
};

}  // namespace NORV::Testing
