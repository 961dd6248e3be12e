#include "local_services/power_cut_disk.h"

#include <stdexcept>

#include "platform/base/files.h"

namespace NORV::Testing {

namespace {

PowerCutDisk* g_Disk = nullptr;
sqlite3_vfs* g_Real = nullptr;

/// A file that SQLite opened through the disk: the real one follows it in the same block.
struct CutFile {
    sqlite3_file base;
    sqlite3_file* real;
    /// Null for the files that a cut does not keep, such as the shared index of the log.
    PowerCutDisk::File* tracked;
};

CutFile& Of(sqlite3_file* file) {
    return *reinterpret_cast<CutFile*>(file);
}

void ApplyTo(std::string& content, const PowerCutDisk::File::Write& write) {
    if (write.isTruncation) {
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
        const int status = Of(file).real->pMethods ? Of(file).real->pMethods->xClose(Of(file).real) : SQLITE_OK;
        file->pMethods = nullptr;
        return status;
    }
    static int Read(sqlite3_file* file, void* into, int bytes, sqlite3_int64 offset) {
        return Of(file).real->pMethods->xRead(Of(file).real, into, bytes, offset);
    }
    static int Write(sqlite3_file* file, const void* from, int bytes, sqlite3_int64 offset) {
        const int status = Of(file).real->pMethods->xWrite(Of(file).real, from, bytes, offset);
        if (status == SQLITE_OK && Of(file).tracked)
            g_Disk->Wrote(*Of(file).tracked,
                          {static_cast<std::uint64_t>(offset), std::string(static_cast<const char*>(from), bytes)});
        return status;
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        const int status = Of(file).real->pMethods->xTruncate(Of(file).real, size);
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

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        CutFile& opened = Of(file);
        opened.base.pMethods = nullptr;
        opened.real = reinterpret_cast<sqlite3_file*>(&opened + 1);
        const int status = g_Real->xOpen(g_Real, name, opened.real, flags, outFlags);
        if (status != SQLITE_OK) {
            if (opened.real->pMethods) opened.real->pMethods->xClose(opened.real);
            return status;
        }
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
};

PowerCutDisk::PowerCutDisk() {
    if (g_Disk) throw std::logic_error("One power-cut disk at a time");
    sqlite3_initialize();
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
    sqlite3_vfs_register(&m_Vfs, 1);
}

PowerCutDisk::~PowerCutDisk() {
    sqlite3_vfs_unregister(&m_Vfs);
    sqlite3_vfs_register(g_Real, 1);
    g_Disk = nullptr;
}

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
    for (const File::Write& write : file.unflushed) ApplyTo(file.flushed, write);
    file.unflushed.clear();
}

void PowerCutDisk::Deleted(const std::string& path) {
    const std::lock_guard lock(m_Mutex);
    if (const auto file = m_Files.find(path); file != m_Files.end()) file->second = {};
}

void PowerCutDisk::CutFlushes() {
    const std::lock_guard lock(m_Mutex);
    m_IsFlushing = false;
}

std::size_t PowerCutDisk::Unflushed(const std::filesystem::path& file) const {
    const std::lock_guard lock(m_Mutex);
    const auto tracked = m_Files.find(file.string());
    return tracked == m_Files.end() ? 0 : tracked->second.unflushed.size();
}

void PowerCutDisk::CopyAfterACut(const std::filesystem::path& folder, const std::filesystem::path& to,
                                 const Reached& reached) const {
    const std::lock_guard lock(m_Mutex);
    for (const auto& [path, file] : m_Files) {
        if (std::filesystem::path(path).parent_path() != folder) continue;
        const std::string name = std::filesystem::path(path).filename();
        std::string content = file.flushed;
        for (std::size_t write = 0; write < file.unflushed.size(); ++write)
            if (reached(name, write, file.unflushed.size())) ApplyTo(content, file.unflushed[write]);
        Files::WriteAtomically(to / name, content);
    }
}

}  // namespace NORV::Testing
