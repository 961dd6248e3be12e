#pragma once
/// Finds a damaged SQLite database before anything is served from it. Every store of the services opens its file
/// through this check at start and refuses a damaged one, so that a player's call never meets "database disk image is
/// malformed" and nothing is written over what can still be saved from the file:
///
///     if (const std::optional<std::string> refusal = DatabaseDamage(file)) throw DatabaseError(*refusal);

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace NORV {

/// The start option of the programs that refuse a damaged log, with which they take the way back that the refusal
/// offers: `KeepLogBeforeDamage`, and then the start.
inline constexpr char KeepLogBeforeDamageOption[] = "--keep-log-before-damage";

/// Checks the database in `file` whole, every page and every index entry against its rows, on a connection that only
/// reads, and changes nothing of it; its log of writes beside it (`file` + "-wal") first, frame by frame. Returns the
/// line that refuses the file, naming it (or its log), what was found and the way back, when a page or an index is
/// damaged, the file is no database, or a broken frame of the log, or its broken header, has a commit after it that
/// a power cut cannot leave, which reading the log would drop. Each commit is flushed before it is answered, so a cut
/// tears only the last one: nothing is returned when it is whole, new or empty, when only the frames of the log's
/// last commit are torn or out of order, when the log is a header alone, and when it cannot be read at all, which the
/// store's own open reports. A file of 390 MiB that the system holds in memory takes 0.75 s, three times the check of
/// its pages alone; one read from a cold disk takes at least as long as reading it.
std::optional<std::string> DatabaseDamage(const std::filesystem::path& file);

/// What `KeepLogBeforeDamage` did with a damaged log.
struct KeptLog {
    /// The whole log as it was, beside the database.
    std::filesystem::path setAside;
    /// Of its bytes, those kept in its place, which hold every commit before the damage.
    std::uint64_t keptBytes = 0, wholeBytes = 0;
};

/// The way back from a log that `DatabaseDamage` refuses. Writes the whole log, as it is, beside it (`file` +
/// "-wal.damaged", numbered where that is taken) and flushes it, and only then leaves in the log's place the commits
/// that it holds before its damage, which the database reads as it would have read them up to it. Where the damage is
/// in the log's own header, the header that its first frame was written under is put back, so that the commits before
/// the first broken frame are kept; when no frame shows it, none is. Nothing when the log is whole or missing: it is
/// left as it is. Throws, with the log left as it is, when the copy cannot be written.
std::optional<KeptLog> KeepLogBeforeDamage(const std::filesystem::path& file);

}  // namespace NORV
