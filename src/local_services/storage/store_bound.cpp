#include "local_services/storage/store_bound.h"

#include <algorithm>
#include <system_error>

namespace NORV::LocalServices {
namespace {

constexpr std::uint64_t LeastReserveBytes = 64ull << 20;
constexpr std::uint64_t MostReserveBytes = 1ull << 30;
constexpr std::uint64_t ReserveShareOfDisk = 50;

}  // namespace

StoreBound::StoreBound(std::filesystem::path folder, StoreBoundSettings settings) : m_Folder(std::move(folder)) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(m_Folder, error);
    const std::uint64_t capacity = error ? 0 : space.capacity;
    m_ReserveBytes = settings.reserveBytes > 0
                         ? settings.reserveBytes
                         : std::clamp(capacity / ReserveShareOfDisk, LeastReserveBytes, MostReserveBytes);
    m_CrowdedBytes = settings.crowdedBytes > 0 ? settings.crowdedBytes : m_ReserveBytes;
}

StoreVerdict StoreBound::Take(const std::string& address, std::uint64_t bytes) {
    if (bytes == 0) return StoreVerdict::Taken;
    const std::lock_guard lock(m_Mutex);
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(m_Folder, error);
    // A filesystem that can't be read is taken as full: nothing is kept that may not fit.
    const std::uint64_t freeBytes = error ? 0 : space.available;
    if (freeBytes < m_ReserveBytes + bytes) return StoreVerdict::Full;
    const auto found = m_Held.find(address);
    const std::uint64_t held = found == m_Held.end() ? 0 : found->second;
    // Every address in the table holds something; more than the mean is more than its share.
    const auto holders = static_cast<std::uint64_t>(m_Held.size());
    if (freeBytes - bytes < m_ReserveBytes + m_CrowdedBytes && holders > 0 && (held + bytes) * holders > m_HeldBytes)
        return StoreVerdict::Crowded;
    m_Held[address] = held + bytes;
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

const char* StoreRefusalMessage(StoreVerdict verdict) {
    return verdict == StoreVerdict::Crowded
               ? "The server is nearly out of space, and this network keeps more than others: it takes no more of its "
                 "data for now"
               : "The server is out of space: it takes no new data for now";
}

}  // namespace NORV::LocalServices
