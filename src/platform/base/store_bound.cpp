#include "platform/base/store_bound.h"

#include <algorithm>
#include <system_error>

namespace NORV {
namespace {

constexpr std::uint64_t LeastReserveBytes = 64ull << 20;
constexpr std::uint64_t MostReserveBytes = 1ull << 30;
constexpr std::uint64_t ReserveShareOfDisk = 50;
/// So that the reserve and the crowded band together leave half of a small disk to its callers.
constexpr std::uint64_t MostReserveShareOfDisk = 4;
/// What any address may hold in the crowded band, whatever the others hold: a newcomer's guest and first saves.
constexpr std::uint64_t NewcomerShareOfBand = 32;

}  // namespace

StoreBound::StoreBound(std::filesystem::path place, StoreBoundSettings settings) : m_Place(std::move(place)) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(m_Place, error);
    const std::uint64_t capacity = error ? 0 : space.capacity;
    const std::uint64_t sized = std::clamp(capacity / ReserveShareOfDisk, LeastReserveBytes, MostReserveBytes);
    m_ReserveBytes = settings.reserveBytes > 0 ? settings.reserveBytes
                     : capacity > 0            ? std::min(sized, capacity / MostReserveShareOfDisk)
                                               : sized;
    m_CrowdedBytes = settings.crowdedBytes > 0 ? settings.crowdedBytes : m_ReserveBytes;
    m_TelemetryBytes = settings.telemetryBytes > 0 ? settings.telemetryBytes : m_ReserveBytes;
    m_PlayRecordBytes = std::min(settings.playRecordBytes, m_ReserveBytes);
}

std::uint64_t StoreBound::FreeBytes() const {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(m_Place, error);
    return error ? 0 : space.available;
}

StoreVerdict StoreBound::Take(const std::string& address, std::uint64_t bytes) {
    if (bytes == 0) return StoreVerdict::Taken;
    const std::lock_guard lock(m_Mutex);
    const std::uint64_t freeBytes = FreeBytes();
    if (freeBytes < m_ReserveBytes + bytes) return StoreVerdict::Full;
    const auto found = m_Held.find(address);
    const std::uint64_t held = found == m_Held.end() ? 0 : found->second;
    // Every address in the table holds something. An address alone may take all there is; any other may reach a
    // newcomer's share, or the mean of the others if that is more, and no further, so that a crowd of addresses
    // that hold alike stops where it stands.
    const auto others = static_cast<std::uint64_t>(m_Held.size()) - (held > 0 ? 1 : 0);
    const bool isCrowded = freeBytes - bytes < m_ReserveBytes + m_CrowdedBytes;
    if (isCrowded && others > 0 && held + bytes > m_CrowdedBytes / NewcomerShareOfBand &&
        (held + bytes) * others > m_HeldBytes - held)
        return StoreVerdict::Crowded;
    m_Held[address] = held + bytes;
    m_HeldBytes += bytes;
    return StoreVerdict::Taken;
}

StoreVerdict StoreBound::TakeRecordOfPlay(const std::string& address, std::uint64_t bytes) {
    const StoreVerdict verdict = Take(address, bytes);
    if (verdict != StoreVerdict::Full || m_PlayRecordBytes == 0) return verdict;
    const std::lock_guard lock(m_Mutex);
    if (FreeBytes() < m_ReserveBytes - m_PlayRecordBytes + bytes) return StoreVerdict::Full;
    m_Held[address] += bytes;
    m_HeldBytes += bytes;
    return StoreVerdict::Taken;
}

void StoreBound::GiveBack(const std::string& address, std::uint64_t bytes) {
    const std::lock_guard lock(m_Mutex);
    const auto found = m_Held.find(address);
    if (found == m_Held.end()) return;
    const std::uint64_t given = std::min(bytes, found->second);
    found->second -= given;
    m_HeldBytes -= given;
    if (found->second == 0) m_Held.erase(found);
}

void StoreBound::Hold(const std::string& address, std::uint64_t bytes) {
    if (bytes == 0) return;
    const std::lock_guard lock(m_Mutex);
    m_Held[address] += bytes;
    m_HeldBytes += bytes;
}

std::uint64_t StoreBound::HeldBy(const std::string& address) const {
    const std::lock_guard lock(m_Mutex);
    const auto found = m_Held.find(address);
    return found == m_Held.end() ? 0 : found->second;
}

StoreVerdict StoreBound::TakeTelemetry(std::uint64_t bytes) {
    return FreeBytes() < m_ReserveBytes + m_CrowdedBytes + bytes ? StoreVerdict::Full : StoreVerdict::Taken;
}

}  // namespace NORV
