#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

/// Where the game's files are, and whole-file reading and writing. Any thread may call these.
namespace NORV::Files {

using Path = std::filesystem::path;

/// The folder of this running copy, which outlasts restarts. It is created when first asked for, as `CreateFolders`
/// makes one, and is "velkor" in the XDG data folder unless `SetDataFolder` chose another before any thread started.
Path DataFolder();
void SetDataFolder(const Path& folder);

Path ExecutableFolder();
/// The nearest `assets` folder at or above the executable's.
const Path& AssetsFolder();

/// Nothing when the file is missing or unreadable. Throws `std::system_error` when the process may open no more files.
std::optional<std::string> Read(const Path& file);

/// Creates the folder and those missing above it, and flushes the folder that names each one made, so that a power cut
/// leaves them on the disk with what is later kept in them: a folder's name is the folder above it's to keep, as a
/// file's is. Throws `std::system_error` when it cannot.
void CreateFolders(const Path& folder);

enum class Access { Normal, OwnerOnly };
/// Creates missing folders and replaces the file in one step, so that a crash leaves the old content or the new; on
/// return the new content is on the disk under the file's name, so that a power cut leaves it too. Throws
/// `std::system_error` when it cannot.
void WriteAtomically(const Path& file, std::string_view content, Access access = Access::Normal);
/// As `WriteAtomically`, for a caller that goes on without the file: the cause where it could not write, else none.
std::error_code TryWriteAtomically(const Path& file, std::string_view content, Access access = Access::Normal);
/// Adds `text` at the end of the file, which it makes where it is missing: all of it, or, where the disk cannot take
/// it all, none, the file left as it was. The cause where it could not, else none. Not flushed: for records that a
/// power cut may cost, such as telemetry.
std::error_code AppendWhole(const Path& file, std::string_view text);
/// Whether a write failed for want of room on the disk: it is full, or the user's share of it is.
bool IsForWantOfRoom(const std::error_code& cause);

/// A name beside `file` that nothing uses yet, under which a damaged file is set aside for whoever would mend it:
/// "x.damaged", then "x.damaged2" and on.
Path DamagedName(const Path& file);

/// The folder's files with that extension (".json"; empty for all), sorted by name. A missing folder has none. Throws
/// `std::system_error` when the process may open no more files.
std::vector<Path> List(const Path& folder, std::string_view extension = {});

}  // namespace NORV::Files
