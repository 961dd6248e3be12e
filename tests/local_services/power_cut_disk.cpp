/*
 * Puts itself between SQLite and the system's default VFS, and between the program and the
 * system's `rename`, `mkdir` and `fsync`, so that every call still does its real work while a
 * record grows of what a cut could lose. `Open` ties each database and log to an entry in
 * `m_Files`; successful writes queue there and a successful sync folds them into the flushed
 * content. Names given to files and folders are kept apart in `m_Unflushed` until their folder is
 * flushed. The copy functions build folders from these records under `m_Mutex`. A disk must exist
 * before the databases it follows are opened, and outlive them.
 */
#include "local_services/power_cut_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>
#include <vector>

#include "platform/base/files.h"

namespace NORV::Testing {

namespace {

PowerCutDisk* g_Disk = nullptr;
/// Set while the disk writes its copies, whose names it does not follow.
thread_local bool t_IsCopying = false;

// While a copy runs, its thread holds `m_Mutex`; a rename or folder flush made by the copy would
// come back into `Naming` or `FolderFlushed` and lock it a second time. The flag is per thread, so
// other threads are still followed. It does not nest: the inner destructor would clear it for the
// outer one too.
struct Copying {
    Copying() { t_IsCopying = true; }
    ~Copying() { t_IsCopying = false; }
};

/// The disk while there is one, for the calls of the code under test.
PowerCutDisk* Watching() {
    return t_IsCopying ? nullptr : g_Disk;
}
sqlite3_vfs* g_Real = nullptr;

/// A file that SQLite opened through the disk: the real one follows it in the same block.
struct CutFile {
    // Has to stay first: SQLite knows only a `sqlite3_file*`, and `Of` casts that pointer back to
    // the whole struct.
    sqlite3_file base;
    sqlite3_file* real;
    /// Null for the files that a cut does not keep, such as the shared index of the log.
    PowerCutDisk::File* tracked;
};

CutFile& Of(sqlite3_file* file) {
    return *reinterpret_cast<CutFile*>(file);
}

// Replays one recorded change on a file's content, for a flush and for a copy after a cut alike.
void ApplyTo(std::string& content, const PowerCutDisk::File::Write& write) {
    if (write.isTruncation) {
        // A truncation only shortens. Where a cut lost the write that made the file longer,
        // `offset` can lie beyond the content: a cut to 8 bytes leaves 4 bytes as they are, and
        // does not pad them.
        content.resize(std::min<std::size_t>(content.size(), write.offset));
        return;
    }
    if (content.size() < write.offset + write.bytes.size()) content.resize(write.offset + write.bytes.size(), '\0');
    content.replace(write.offset, write.bytes.size(), write.bytes);
}

}  // namespace

/// SQLite's calls, each handed on to the real file or system, with writes, flushes and deletions told to the disk.
struct PowerCutCalls {
    static int Close(sqlite3_file* file) {
        // The entry in `m_Files` outlives the handle, so a closed file still appears in later
        // copies, and opening it again goes on with the same record.
        const int status = Of(file).real->pMethods ? Of(file).real->pMethods->xClose(Of(file).real) : SQLITE_OK;
        file->pMethods = nullptr;
        return status;
    }
    static int Read(sqlite3_file* file, void* into, int bytes, sqlite3_int64 offset) {
        return Of(file).real->pMethods->xRead(Of(file).real, into, bytes, offset);
    }
    static int Write(sqlite3_file* file, const void* from, int bytes, sqlite3_int64 offset) {
        const int status = Of(file).real->pMethods->xWrite(Of(file).real, from, bytes, offset);
        // Recorded only once the real write succeeded, with the bytes copied, since SQLite's
        // buffer is its own again after the call.
        if (status == SQLITE_OK && Of(file).tracked)
            g_Disk->Wrote(*Of(file).tracked,
                          {static_cast<std::uint64_t>(offset), std::string(static_cast<const char*>(from), bytes)});
        return status;
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        const int status = Of(file).real->pMethods->xTruncate(Of(file).real, size);
        // Queued among the writes with its own place in their order, so that a cut can lose a
        // truncation as it can a write.
        if (status == SQLITE_OK && Of(file).tracked)
            g_Disk->Wrote(*Of(file).tracked, {static_cast<std::uint64_t>(size), {}, true});
        return status;
    }
    static int Sync(sqlite3_file* file, int flags) {
        const int status = Of(file).real->pMethods->xSync(Of(file).real, flags);
        if (status == SQLITE_OK && Of(file).tracked) g_Disk->Flushed(*Of(file).tracked);
        return status;
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return Of(file).real->pMethods->xFileSize(Of(file).real, size);
    }
    static int Lock(sqlite3_file* file, int level) { return Of(file).real->pMethods->xLock(Of(file).real, level); }
    static int Unlock(sqlite3_file* file, int level) { return Of(file).real->pMethods->xUnlock(Of(file).real, level); }
    static int CheckReservedLock(sqlite3_file* file, int* isReserved) {
        return Of(file).real->pMethods->xCheckReservedLock(Of(file).real, isReserved);
    }
    static int FileControl(sqlite3_file* file, int operation, void* argument) {
        return Of(file).real->pMethods->xFileControl(Of(file).real, operation, argument);
    }
    static int SectorSize(sqlite3_file* file) { return Of(file).real->pMethods->xSectorSize(Of(file).real); }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return Of(file).real->pMethods->xDeviceCharacteristics(Of(file).real);
    }
    // SQLite reaches the log's shared index through the database's file handle, so changes to it
    // pass here without a record.
    static int ShmMap(sqlite3_file* file, int region, int bytes, int isExtending, void volatile** mapped) {
        return Of(file).real->pMethods->xShmMap(Of(file).real, region, bytes, isExtending, mapped);
    }
    static int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
        return Of(file).real->pMethods->xShmLock(Of(file).real, offset, count, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Of(file).real->pMethods->xShmBarrier(Of(file).real); }
    static int ShmUnmap(sqlite3_file* file, int isDeleting) {
        return Of(file).real->pMethods->xShmUnmap(Of(file).real, isDeleting);
    }
    static int Fetch(sqlite3_file* file, sqlite3_int64 offset, int bytes, void** mapped) {
        return Of(file).real->pMethods->xFetch(Of(file).real, offset, bytes, mapped);
    }
    static int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* mapped) {
        return Of(file).real->pMethods->xUnfetch(Of(file).real, offset, mapped);
    }

    // Version 3 tells SQLite that the shared memory and mapping calls are there. They are handed
    // on without a check, so the real VFS must have them too.
    static constexpr sqlite3_io_methods Methods = {3,
                                                   Close,
                                                   Read,
                                                   Write,
                                                   Truncate,
                                                   Sync,
                                                   FileSize,
                                                   Lock,
                                                   Unlock,
                                                   CheckReservedLock,
                                                   FileControl,
                                                   SectorSize,
                                                   DeviceCharacteristics,
                                                   ShmMap,
                                                   ShmLock,
                                                   ShmBarrier,
                                                   ShmUnmap,
                                                   Fetch,
                                                   Unfetch};

    // SQLite calls `xClose` whenever `pMethods` is set, even after a failed open. It therefore
    // stays null until all has succeeded, and on failure the real file is closed here, as `Close`
    // will not be called.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        CutFile& opened = Of(file);
        opened.base.pMethods = nullptr;
        // The real VFS's own file struct lies right behind this one, in the room that the
        // constructor adds to `szOsFile`.
        opened.real = reinterpret_cast<sqlite3_file*>(&opened + 1);
        const int status = g_Real->xOpen(g_Real, name, opened.real, flags, outFlags);
        if (status != SQLITE_OK) {
            if (opened.real->pMethods) opened.real->pMethods->xClose(opened.real);
            return status;
        }
        // Temporary files may come with no name. They and rollback journals are handed on but not
        // followed.
        const bool isKept = name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL));
        opened.tracked = isKept ? g_Disk->Track(name) : nullptr;
        opened.base.pMethods = &Methods;
        return SQLITE_OK;
    }
    static int Delete(sqlite3_vfs*, const char* name, int isSyncingFolder) {
        const int status = g_Real->xDelete(g_Real, name, isSyncingFolder);
        if (status == SQLITE_OK) g_Disk->Deleted(name);
        return status;
    }
    static int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
        return g_Real->xAccess(g_Real, name, flags, result);
    }
    static int FullPathname(sqlite3_vfs*, const char* name, int bytes, char* into) {
        return g_Real->xFullPathname(g_Real, name, bytes, into);
    }
    static void* DlOpen(sqlite3_vfs*, const char* name) { return g_Real->xDlOpen(g_Real, name); }
    static void DlError(sqlite3_vfs*, int bytes, char* into) { g_Real->xDlError(g_Real, bytes, into); }
    static void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))() {
        return g_Real->xDlSym(g_Real, library, symbol);
    }
    static void DlClose(sqlite3_vfs*, void* library) { g_Real->xDlClose(g_Real, library); }
    static int Randomness(sqlite3_vfs*, int bytes, char* into) { return g_Real->xRandomness(g_Real, bytes, into); }
    static int Sleep(sqlite3_vfs*, int microseconds) { return g_Real->xSleep(g_Real, microseconds); }
    static int CurrentTime(sqlite3_vfs*, double* now) { return g_Real->xCurrentTime(g_Real, now); }
    static int GetLastError(sqlite3_vfs*, int bytes, char* into) { return g_Real->xGetLastError(g_Real, bytes, into); }
    static int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return g_Real->xCurrentTimeInt64(g_Real, now); }

    // `Naming` and `FolderFlushed` are private to the disk; the system calls at the end of the
    // file reach them through this friend, and nothing is recorded without a disk or on a copying
    // thread.
    static void Named(const char* path, bool isFolder) {
        if (PowerCutDisk* disk = Watching()) disk->Naming(path, isFolder);
    }
    static void FolderFlushed(const std::string& path) {
        if (PowerCutDisk* disk = Watching()) disk->FolderFlushed(path);
    }
    static bool IsWatching() { return Watching() != nullptr; }
};

void PowerCutDisk::Naming(const std::string& path, bool isFolder) {
    // Absolute and normal, so that the key matches the paths that `CopyTreeAfterACut` meets as it
    // walks the folder.
    const std::string name = std::filesystem::absolute(path).lexically_normal();
    const std::lock_guard lock(m_Mutex);
    // The first record since the folder's flush stands. If "A" was flushed under the name, then
    // "B" and "C" are put there in turn, the disk still holds "A".
    if (m_Unflushed.contains(name)) return;
    m_Unflushed.emplace(name, isFolder ? std::nullopt : Files::Read(name));
}

void PowerCutDisk::FolderFlushed(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).lexically_normal();
    const std::lock_guard lock(m_Mutex);
    // After `CutFlushes` the real flush still succeeds for its caller, but the names stay
    // unflushed here.
    if (!m_IsFlushing) return;
    // Settles only the names directly in the folder: a flush of `/a` settles `/a/b`, not `/a/b/c`.
    std::erase_if(m_Unflushed,
                  [&](const auto& name) { return std::filesystem::path(name.first).parent_path() == folder; });
}

PowerCutDisk::PowerCutDisk() {
    if (g_Disk) throw std::logic_error("One power-cut disk at a time");
    sqlite3_initialize();
    // Taken before this disk becomes the default, or it would find itself and hand its calls on to
    // itself without end.
    g_Real = sqlite3_vfs_find(nullptr);
    g_Disk = this;
    m_Vfs = {.iVersion = 2,
             .szOsFile = static_cast<int>(sizeof(CutFile)) + g_Real->szOsFile,
             .mxPathname = g_Real->mxPathname,
             .zName = "velkor-power-cut",
             .xOpen = PowerCutCalls::Open,
             .xDelete = PowerCutCalls::Delete,
             .xAccess = PowerCutCalls::Access,
             .xFullPathname = PowerCutCalls::FullPathname,
             .xDlOpen = PowerCutCalls::DlOpen,
             .xDlError = PowerCutCalls::DlError,
             .xDlSym = PowerCutCalls::DlSym,
             .xDlClose = PowerCutCalls::DlClose,
             .xRandomness = PowerCutCalls::Randomness,
             .xSleep = PowerCutCalls::Sleep,
             .xCurrentTime = PowerCutCalls::CurrentTime,
             .xGetLastError = PowerCutCalls::GetLastError,
             .xCurrentTimeInt64 = PowerCutCalls::CurrentTimeInt64};
    // SQLite links this very struct into its list, so `m_Vfs` must keep its address until it is
    // unregistered. The 1 makes it the default.
    sqlite3_vfs_register(&m_Vfs, 1);
}

// Databases opened through the disk must be closed by now: their handles point into `m_Files`, and
// their calls use `g_Disk`.
PowerCutDisk::~PowerCutDisk() {
    sqlite3_vfs_unregister(&m_Vfs);
    sqlite3_vfs_register(g_Real, 1);
    g_Disk = nullptr;
}

// The pointer stays good for the disk's life: a map's entries do not move as others are added, and
// none is erased. Two connections to one path share an entry, and so one order of writes.
PowerCutDisk::File* PowerCutDisk::Track(const std::string& path) {
    const std::lock_guard lock(m_Mutex);
    const auto [file, isNew] = m_Files.try_emplace(path);
    // A file made before it was first opened here, as the database is, was empty then.
    return &file->second;
}

void PowerCutDisk::Wrote(File& file, File::Write write) {
    const std::lock_guard lock(m_Mutex);
    file.unflushed.push_back(std::move(write));
}

void PowerCutDisk::Flushed(File& file) {
    const std::lock_guard lock(m_Mutex);
    if (!m_IsFlushing) return;
    // In the order written, since a later write may cover an earlier one.
    for (const File::Write& write : file.unflushed) ApplyTo(file.flushed, write);
    file.unflushed.clear();
}

void PowerCutDisk::Deleted(const std::string& path) {
    const std::lock_guard lock(m_Mutex);
    // Emptied rather than erased, as open handles may still point to it. A copy then holds an
    // empty file under that name.
    if (const auto file = m_Files.find(path); file != m_Files.end()) file->second = {};
}

void PowerCutDisk::CutFlushes() {
    const std::lock_guard lock(m_Mutex);
    m_IsFlushing = false;
}

// `file` must be spelt as SQLite passed it to `Open`; a path that is not found counts 0, like a
// file with nothing unflushed.
std::size_t PowerCutDisk::Unflushed(const std::filesystem::path& file) const {
    const std::lock_guard lock(m_Mutex);
    const auto tracked = m_Files.find(file.string());
    return tracked == m_Files.end() ? 0 : tracked->second.unflushed.size();
}

void PowerCutDisk::CopyAfterACut(const std::filesystem::path& folder, const std::filesystem::path& to,
                                 const Reached& reached) const {
    const Copying copying;
    // Held throughout, so that a database and its log are copied as of one moment. `reached` runs
    // under it and must not call back into the disk.
    const std::lock_guard lock(m_Mutex);
    for (const auto& [path, file] : m_Files) {
        // A parent path has no slash at its end, so `folder` given as `/a/b/` would match nothing.
        if (std::filesystem::path(path).parent_path() != folder) continue;
        const std::string name = std::filesystem::path(path).filename();
        // With "AAAA" flushed, then "BB" written at 0 and "CC" at 6, a cut that keeps only the
        // second gives "AAAA", two zeros and "CC". A write is kept or lost whole.
        std::string content = file.flushed;
        for (std::size_t write = 0; write < file.unflushed.size(); ++write)
            if (reached(name, write, file.unflushed.size())) ApplyTo(content, file.unflushed[write]);
        Files::WriteAtomically(to / name, content);
    }
}

void PowerCutDisk::CopyTreeAfterACut(const std::filesystem::path& folder, const std::filesystem::path& to,
                                     const Reached& reached) const {
    const std::filesystem::path from = std::filesystem::absolute(folder).lexically_normal();
    std::vector<std::filesystem::path> folders;
    {
        // The block ends before `CopyAfterACut` is called below, which takes the same lock and
        // sets the same flag itself.
        const Copying copying;
        const std::lock_guard lock(m_Mutex);
        // A folder made since the last flush of the one above it is not there, nor anything in it.
        const auto isNamed = [&](const std::filesystem::path& path) {
            // Looks at the folder and each one above it, up to but not including `from`. With
            // `from` at `/r`, `/r/a/b` is left out if either `/r/a/b` or `/r/a` was made since the
            // last flush of its parent.
            for (std::filesystem::path name = path; name != from && name.has_relative_path(); name = name.parent_path())
                if (const auto given = m_Unflushed.find(name.string()); given != m_Unflushed.end() && !given->second)
                    if (name != path || std::filesystem::is_directory(path)) return false;
            return true;
        };
        for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
            if (entry.is_directory() && isNamed(entry.path())) folders.push_back(entry.path());
            // The shared index is not carried over; SQLite builds it again from the log.
            if (!entry.is_regular_file() || entry.path().string().ends_with("-shm")) continue;
            // Databases and logs that the disk follows are left to `CopyAfterACut`, which knows
            // their unflushed writes.
            if (m_Files.contains(entry.path().string()) || !isNamed(entry.path().parent_path())) continue;
            // Under a name given since the last flush the disk holds what was there before, or nothing.
            const auto given = m_Unflushed.find(entry.path().string());
            // A name with no record gives the file as it stands now; a recorded one gives the
            // earlier content, or no file at all if there was none. For these files only names are
            // followed, not whether their bytes were flushed.
            const std::optional<std::string> content =
                given == m_Unflushed.end() ? Files::Read(entry.path()) : given->second;
            if (content) Files::WriteAtomically(to / entry.path().lexically_relative(from), *content);
        }
    }
    for (const std::filesystem::path& made : folders) {
        const std::filesystem::path relative = made.lexically_relative(from);
        std::filesystem::create_directories(to / relative);
        CopyAfterACut(made, to / relative, reached);
    }
    // The walk yields what is inside `from` but not `from` itself, so its own databases are copied
    // here.
    CopyAfterACut(from, to, reached);
}

}  // namespace NORV::Testing

/// The system's own calls by which a file is put in place under a name, a folder made and a folder's names flushed,
/// handed on, and told to the disk while there is one.
extern "C" int rename(const char* from, const char* to) noexcept {
    // Told before the rename, while the file about to be replaced can still be read.
    NORV::Testing::PowerCutCalls::Named(to, false);
    // `renameat` does the same under another symbol; calling `rename` here would call this
    // function again.
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int mkdir(const char* path, mode_t mode) noexcept {
    const int status = static_cast<int>(syscall(SYS_mkdirat, AT_FDCWD, path, mode));
    // Told only on success: `mkdir` on a folder that is already there fails, and that folder must
    // not be recorded as new.
    if (status == 0) NORV::Testing::PowerCutCalls::Named(path, true);
    return status;
}

extern "C" int fsync(int descriptor) {
    const int status = static_cast<int>(syscall(SYS_fsync, descriptor));
    struct stat kind{};
    // Only a folder's flush settles names, so flushes of ordinary files go no further.
    if (status == 0 && NORV::Testing::PowerCutCalls::IsWatching() && fstat(descriptor, &kind) == 0 &&
        S_ISDIR(kind.st_mode)) {
        char path[PATH_MAX];
        // A descriptor carries no path, but its link under `/proc/self/fd` does. `readlink` adds
        // no ending zero, hence the string built from `length`.
        const ssize_t length =
            readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path, sizeof(path) - 1);
        if (length > 0)
            NORV::Testing::PowerCutCalls::FolderFlushed(std::string(path, static_cast<std::size_t>(length)));
    }
    return status;
}
