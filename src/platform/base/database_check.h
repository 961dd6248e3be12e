#pragma once
/// Finds a damaged SQLite database before anything is served from it. Every store of the services opens its file
/// through this check at start and refuses a damaged one, so that a player's call never meets "database disk image is
/// malformed" and nothing is written over what can still be saved from the file:
///
///     if (const std::optional<std::string> refusal = DatabaseDamage(file)) throw DatabaseError(*refusal);

#include <filesystem>
#include <optional>
#include <string>

namespace NORV {

/// Checks the database in `file` whole, every page and every index entry against its rows, on a connection that only
/// reads, and changes nothing of it; its log of writes beside it (`file` + "-wal") first, frame by frame. Returns the
/// line that refuses the file, naming it (or its log) and what was found, when a page or an index is damaged, the file
/// is no database, or a broken frame of the log, or its broken header, has a whole commit after it, which reading the
/// log would drop; nothing when it is whole, new or empty, when only the log's last frames are torn, as a crash leaves
/// them, when the log is a header alone, and when it cannot be read at all, which the store's own open reports. A file
/// of 390 MiB that the system holds in memory takes 0.75 s, three times the check of its pages alone; one read from a
/// cold disk takes at least as long as reading it.
std::optional<std::string> DatabaseDamage(const std::filesystem::path& file);

}  // namespace NORV
