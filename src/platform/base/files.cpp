#include "platform/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace NORV::Files {
namespace {

Path DefaultDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) return Path(dataHome) / "velkor";
    const char* home = std::getenv("HOME");
    return Path(home ? home : ".") / ".local/share/velkor";
}

Path& ChosenDataFolder() {
    static Path folder = DefaultDataFolder();
    return folder;
}

Path FindAssetsFolder() {
    for (Path folder = ExecutableFolder(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "assets")) return folder / "assets";
    }
    throw std::runtime_error("There is no assets folder at or above " + ExecutableFolder().string() + ".");
}

bool WriteAll(int descriptor, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(descriptor, content.data(), content.size());
        if (written < 0 && errno != EINTR) return false;
        content.remove_prefix(std::max<ssize_t>(written, 0));
    }
    return true;
}

/// Flushes the folder's own list of names, so that a file just put in place under its name is on the disk under it:
/// the file's own flush holds its bytes, not its name, and a power cut would leave the folder naming the file before.
bool FlushFolder(const Path& folder) {
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    // A file system that cannot flush a folder on its own says so with EINVAL: it keeps names as it keeps bytes.
    const bool isFlushed = fsync(descriptor) == 0 || errno == EINVAL;
    const int reason = errno;
    close(descriptor);
    errno = reason;
    return isFlushed;
}

/// A file that cannot be opened because the process may open no more says nothing of the file: read as missing, it
/// would be taken for a catalogue or a setting that is not there.
void ThrowIfOutOfFiles(int error, const Path& file) {
    if (error == EMFILE || error == ENFILE)
        throw std::system_error(error, std::generic_category(), "Cannot open " + file.string());
}

}  // namespace

Path DataFolder() {
    CreateFolders(ChosenDataFolder());
    return ChosenDataFolder();
}

void SetDataFolder(const Path& folder) {
    ChosenDataFolder() = std::filesystem::absolute(folder);
}

Path ExecutableFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

const Path& AssetsFolder() {
    static const Path folder = FindAssetsFolder();
    return folder;
}

std::optional<std::string> Read(const Path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        ThrowIfOutOfFiles(errno, file);
        return std::nullopt;
    }
    std::string content(size, '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t got = read(descriptor, content.data() + done, content.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    close(descriptor);
    if (done < content.size()) return std::nullopt;
    return content;
}

void CreateFolders(const Path& folder) {
    std::vector<Path> made;
    std::error_code unknown;
    for (Path at = folder; !at.empty() && !std::filesystem::exists(at, unknown); at = at.parent_path()) {
        made.push_back(at);
        if (at == at.parent_path()) break;
    }
    if (made.empty()) return;
    std::filesystem::create_directories(folder);
    // Each folder made here is a name in the folder above it, which a power cut would lose as it would a file's, and
    // all that is written in it since.
    for (const Path& at : made)
        if (!FlushFolder(at.parent_path()))
            throw std::system_error(errno, std::generic_category(), "Cannot write " + at.string());
}

void WriteAtomically(const Path& file, std::string_view content, Access access) {
    CreateFolders(file.parent_path());
    std::string draft = file.string() + ".XXXXXX";
    const int descriptor = mkostemp(draft.data(), O_CLOEXEC);
    const bool succeeded = descriptor >= 0 && fchmod(descriptor, access == Access::OwnerOnly ? 0600 : 0644) == 0 &&
                           WriteAll(descriptor, content) && fsync(descriptor) == 0 &&
                           rename(draft.c_str(), file.c_str()) == 0;
    int reason = errno;
    if (descriptor >= 0) close(descriptor);
    if (succeeded) {
        if (FlushFolder(file.parent_path())) return;
        reason = errno;
    }
    unlink(draft.c_str());
    throw std::system_error(reason, std::generic_category(), "Cannot write " + file.string());
}

std::error_code TryWriteAtomically(const Path& file, std::string_view content, Access access) {
    try {
        WriteAtomically(file, content, access);
        return {};
    } catch (const std::system_error& fault) {
        return fault.code();
    }
}

std::error_code AppendWhole(const Path& file, std::string_view text) {
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) return {errno, std::generic_category()};
    struct stat before{};
    const bool isMeasured = fstat(descriptor, &before) == 0;
    std::error_code cause;
    if (!WriteAll(descriptor, text)) {
        cause = {errno, std::generic_category()};
        // A line torn by a full disk would run into the next one.
        if (isMeasured && ftruncate(descriptor, before.st_size) != 0) cause = {errno, std::generic_category()};
    }
    close(descriptor);
    return cause;
}

bool IsForWantOfRoom(const std::error_code& cause) {
    return cause == std::errc::no_space_on_device ||
           cause.default_error_condition() == std::error_condition(EDQUOT, std::generic_category());
}

Path DamagedName(const Path& file) {
    Path name = file.string() + ".damaged";
    std::error_code unknown;
    for (int copy = 2; std::filesystem::exists(name, unknown); ++copy)
        name = file.string() + ".damaged" + std::to_string(copy);
    return name;
}

std::vector<Path> List(const Path& folder, std::string_view extension) {
    std::vector<Path> files;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) ThrowIfOutOfFiles(error.value(), folder);
    for (const auto& entry : entries) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    return files;
}

}  // namespace NORV::Files
