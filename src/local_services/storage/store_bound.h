#pragma once
/// What all players together may keep on the disk that the services' data stands on: their data, their uploads and
/// whatever else of theirs grows with what they send. The room is the free space of the data folder's filesystem,
/// measured at each take, less a reserve that no player's data may take, held back for the services' own records
/// (wallet changes, receipts, kept chat lines) so that they are still written once players have filled the rest.
/// In the last stretch before the reserve, the crowded band, an address may add only while it holds no more than the
/// mean of the addresses that hold anything, so that a crowd of addresses that has filled the disk leaves what is left
/// to the addresses holding little; beyond it nobody's data is taken. What an address holds is counted from what it
/// added since the services started, less what it gave back.
///
///     switch (bound.Take(call.address, bytes)) {
///         case StoreVerdict::Taken: break;                   // write it; GiveBack if the write fails
///         case StoreVerdict::Crowded: throw Refusal(...);    // the address holds among the most
///         case StoreVerdict::Full: throw Refusal(...);       // only the reserve is left
///     }
///
/// The per-address and per-player bounds of each service stand beside it. It may be called from any thread.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

namespace NORV::LocalServices {

struct StoreBoundSettings {
    /// Held back for the services' own records, in bytes; 0 for a fiftieth of the filesystem, between 64 MiB and 1 GiB.
    std::uint64_t reserveBytes = 0;
    /// The crowded band before the reserve, in bytes; 0 for as much as the reserve.
    std::uint64_t crowdedBytes = 0;
};

enum class StoreVerdict {
    Taken,
    /// Within the crowded band, and the address holds more than its share.
    Crowded,
    /// It would reach into the reserve.
    Full,
};

class StoreBound {
public:
    /// `folder` is anywhere on the filesystem that the services write to.
    explicit StoreBound(std::filesystem::path folder, StoreBoundSettings settings = {});

    /// Whether `bytes` more of what players keep may come from `address` now; if so, they are counted as its own.
    StoreVerdict Take(const std::string& address, std::uint64_t bytes);
    /// What the address no longer keeps, or what it took and could not write after all.
    void GiveBack(const std::string& address, std::uint64_t bytes);

    std::uint64_t ReserveBytes() const { return m_ReserveBytes; }
    std::uint64_t CrowdedBytes() const { return m_CrowdedBytes; }

private:
    std::filesystem::path m_Folder;
    std::uint64_t m_ReserveBytes = 0;
    std::uint64_t m_CrowdedBytes = 0;

    std::mutex m_Mutex;
    std::unordered_map<std::string, std::uint64_t> m_Held;
    /// What `m_Held` adds up to.
    std::uint64_t m_HeldBytes = 0;
};

/// The words that a player's game is sent for each refusal.
const char* StoreRefusalMessage(StoreVerdict verdict);

}  // namespace NORV::LocalServices
