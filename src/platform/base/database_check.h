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

/// Reads every page of the database in `file` once, on a connection that only reads, and changes nothing of it. Returns
/// the line that refuses the file, naming it and what was found, when a page is damaged or the file is no database;
/// nothing when it is whole, new or empty, and when it cannot be read at all, which the store's own open reports. A
/// file of 500 MB that the system holds in memory takes 0.4 s; one read from a cold disk takes as long as reading it.
std::optional<std::string> DatabaseDamage(const std::filesystem::path& file);

}  // namespace NORV
