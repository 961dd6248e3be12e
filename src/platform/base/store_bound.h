#pragma once
/// What all the callers of a server together may make it keep on the disk that its store stands on: their data, their
/// uploads, their telemetry, the lines kept for absent players, their requests and their new accounts. The room is
/// the free space of that disk's filesystem, measured at each take, less a reserve that none of it may take, held back
/// for the server's own records of value (wallet changes, purchases, receipts), so that they are still written once
/// callers have filled the rest.
///
/// In the last stretch before the reserve, the crowded band, an address adds only while, with what it adds, it holds
/// no more than the mean of the other addresses that hold anything, or than a newcomer's share (a thirty-second of the
/// band) if that is more; an address that is alone is always taken. So a crowd of addresses that has filled the disk
/// leaves what is left to the addresses holding little, and a newcomer's first saves are taken. Beyond it nobody's data
/// is taken. Telemetry goes first: it is taken only above the crowded band, and a server keeps no more of it than
/// `TelemetryBytes`, pushing out the oldest beyond that. What an address holds is what its writers found stored of
/// it when the server started (`Hold`), and what it added since, less what it gave back: so a restart gives no address
/// its share again.
///
///     switch (bound.Take(call.address, bytes)) {
///         case StoreVerdict::Taken: break;                   // write it; GiveBack if the write fails
///         case StoreVerdict::Crowded: throw Refusal(...);    // the address holds among the most
///         case StoreVerdict::Full: throw Refusal(...);       // only the reserve is left
///     }
///
/// A player's record of play (his missions' progress) is of value to him as his coins are. Where the settings give it
/// a share of the reserve (`playRecordBytes`), it is taken there too (`TakeRecordOfPlay`), once the rest is full.
///
/// The same bound serves a shared server, whose reserve is sized to its disk, and the services that one game keeps for
/// its own player on a phone, whose reserve is sized to one player (`OnePlayer`). The per-address and per-player
/// bounds of each service stand beside it. It may be called from any thread.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

namespace NORV {

struct StoreBoundSettings {
    /// Held back for the server's records of value, in bytes; 0 for a fiftieth of the filesystem, between 64 MiB and
    /// 1 GiB, and never more than a quarter of it.
    std::uint64_t reserveBytes = 0;
    /// The crowded band before the reserve, in bytes; 0 for as much as the reserve.
    std::uint64_t crowdedBytes = 0;
    /// The most telemetry kept, in bytes; 0 for as much as the reserve.
    std::uint64_t telemetryBytes = 0;
    /// What of the reserve a player's record of play may take, in bytes; at most the reserve. None on a shared
    /// server, whose reserve a crowd of accounts could otherwise take from every player's purchases.
    std::uint64_t playRecordBytes = 0;

    /// For the services of one game on one phone, where one player is all there is: a reserve that holds what his
    /// purchases and rewards write between two checkpoints of the store's log, whatever the size of the phone's disk.
    /// His record of play may take all of it but the last half MiB, which stays for what he buys.
    static StoreBoundSettings OnePlayer() {
        return {.reserveBytes = 8 << 20, .crowdedBytes = 8 << 20, .playRecordBytes = (8 << 20) - (512 << 10)};
    }
};

enum class StoreVerdict {
    Taken,
    /// Within the crowded band, and the address holds more than its share.
    Crowded,
    /// It would reach into the reserve, or, for telemetry, into the crowded band.
    Full,
};

class StoreBound {
public:
    /// `place` is anywhere on the filesystem that the store is written to: a folder, or the store's file.
    explicit StoreBound(std::filesystem::path place, StoreBoundSettings settings = {});

    /// Whether `bytes` more of what callers keep may come from `address` now; if so, they are counted as its own.
    StoreVerdict Take(const std::string& address, std::uint64_t bytes);
    /// The same for what a player's record of play adds, which may also take the reserve's share for it.
    StoreVerdict TakeRecordOfPlay(const std::string& address, std::uint64_t bytes);
    /// What the address no longer keeps, or what it took and could not write after all.
    void GiveBack(const std::string& address, std::uint64_t bytes);
    /// Counts what is stored already as the address's own, whatever the room: what a writer finds of it at the start,
    /// or what is now the address's that another held.
    void Hold(const std::string& address, std::uint64_t bytes);
    /// What the address holds now.
    std::uint64_t HeldBy(const std::string& address) const;
    /// Whether `bytes` more telemetry may be kept now: only while the disk is above the crowded band. Telemetry is
    /// bounded in all by `TelemetryBytes` and by whoever keeps it, not by address.
    StoreVerdict TakeTelemetry(std::uint64_t bytes);

    std::uint64_t ReserveBytes() const { return m_ReserveBytes; }
    std::uint64_t CrowdedBytes() const { return m_CrowdedBytes; }
    std::uint64_t TelemetryBytes() const { return m_TelemetryBytes; }

private:
    /// What may still be written there; 0 when it can't be read, so that nothing is kept that may not fit.
    std::uint64_t FreeBytes() const;

    std::filesystem::path m_Place;
    std::uint64_t m_ReserveBytes = 0;
    std::uint64_t m_CrowdedBytes = 0;
    std::uint64_t m_TelemetryBytes = 0;
    std::uint64_t m_PlayRecordBytes = 0;

    mutable std::mutex m_Mutex;
    std::unordered_map<std::string, std::uint64_t> m_Held;
    /// What `m_Held` adds up to.
    std::uint64_t m_HeldBytes = 0;
};

}  // namespace NORV
