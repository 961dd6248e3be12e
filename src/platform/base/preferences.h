#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/database_check.h"

/// Small values kept by key between runs. Each write goes to the store at once, and is on the disk before it returns,
/// so it survives a crash and a power cut; one that the
/// store refuses (its disk full, say) holds in memory for the run, and goes with the next write that the store takes,
/// or with `Save`. A key that is missing, or holds another kind of value, reads as the fallback. Until `Open` is
/// called, as in most tests, the values live in memory only. Any thread may call these.
namespace NORV::Preferences {

/// What `Open` does with a file that is damaged.
enum class Damaged {
    /// Renames it, with an error in the log, and starts an empty store: a game's settings can start again.
    SetAside,
    /// Reads what comes before the damage and leaves the file and its log as they are, keeping changes in memory only
    /// (`Apply` refuses them): for a start that cannot go on, on a phone that is full, so that the next start, opened
    /// with `SetAside`, sets the damage aside and says so.
    LeaveForLater,
    /// Throws, naming the file, and leaves it as it is, as for a file that cannot be opened (a `std::system_error`
    /// whose code `Files::IsForWantOfRoom` names where the disk has no room for it): a server's store holds
    /// what it has acknowledged to others, and must not start without it.
    Refuse,
};

/// Replaces the values in memory with the file's. Where its log of writes is damaged and `damaged` is `SetAside`, the
/// whole log is first set aside beside it and the changes before the damage are kept, as `KeepLogBeforeDamage` does;
/// what it did is returned, for the player to be told. Where the log cannot be set aside, it is left as with
/// `LeaveForLater`, and nothing is returned, since nothing was set aside: the next start does it and tells; when that
/// is for want of room, the `std::system_error` that says so is thrown once what came before the damage is read.
std::optional<KeptLog> Open(const std::filesystem::path& file, Damaged damaged = Damaged::SetAside);
/// Leaves the file as it is and goes back to an empty store in memory.
void Close();

std::string GetString(std::string_view key, std::string_view fallback = {});
int GetInt(std::string_view key, int fallback = 0);
uint32_t GetUInt(std::string_view key, uint32_t fallback = 0);
int64_t GetInt64(std::string_view key, int64_t fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
bool GetBool(std::string_view key, bool fallback = false);

void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int value);
void SetUInt(std::string_view key, uint32_t value);
void SetInt64(std::string_view key, int64_t value);
void SetFloat(std::string_view key, float value);
void SetBool(std::string_view key, bool value);

/// One key of a change that several keys make together: its new text, or none to delete it.
struct Change {
    std::string key;
    std::optional<std::string> text;
};
/// Writes the changes in one transaction: after a crash the store holds all of them or none, and once it returns true
/// they are on the disk. False, with every value as it was, when the store cannot take them (the disk is full, say, or
/// its damaged file was left for a later start); a store that was never opened on a file always takes them.
[[nodiscard]] bool Apply(const std::vector<Change>& changes);

bool HasKey(std::string_view key);
/// In order.
std::vector<std::string> KeysStartingWith(std::string_view prefix);
void DeleteKey(std::string_view key);
void DeleteAll();
/// Whether the store holds every value that was set, none waiting for it to take them.
bool IsAllSaved();
/// Tries again what the store refused, then waits until the disk has everything, so that it survives a power cut too.
void Save();

}  // namespace NORV::Preferences
