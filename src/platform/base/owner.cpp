/*
 * Hands each Owner a generation counter when its lifetime is first asked for, and raises that
 * counter when the owner ends, which makes each Lifetime copied from it read as dead at once. The
 * counter then returns to a shared pool for another owner.
 */
#include "platform/base/owner.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/type_id.h"

namespace NORV {
namespace {

/// Generation counters. They are reused but never freed, so a stale Lifetime can always be asked.
struct CellPool {
    std::mutex mutex;
    // A deque, because growing it at the end leaves the addresses held by Lifetimes valid.
    std::deque<uint32_t> cells;
    std::vector<uint32_t*> unused;
};

CellPool& Pool() {
    // Never deleted, so owners destroyed during static destruction can still return their
    // counters.
    static auto* pool = new CellPool;
    return *pool;
}

std::unique_ptr<Owner>& ApplicationOwnerSlot() {
    static auto* slot = new std::unique_ptr<Owner>(std::make_unique<Owner>());
    return *slot;
}

}  // namespace

Lifetime Owner::GetLifetime() const {
    // An ended owner takes no counter; its Lifetime stays dead.
    if (m_Lifetime.m_Cell != nullptr || m_HasEnded) return m_Lifetime;
    CellPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    if (pool.unused.empty()) {
        m_Lifetime.m_Cell = &pool.cells.emplace_back(0);
    } else {
        m_Lifetime.m_Cell = pool.unused.back();
        pool.unused.pop_back();
    }
    m_Lifetime.m_Generation = *m_Lifetime.m_Cell;
    return m_Lifetime;
}

void Owner::EndLifetime() {
    // The destructor calls this again after an early end; returning the counter twice would let
    // two owners share it.
    if (m_HasEnded) return;
    m_HasEnded = true;
    if (m_Lifetime.m_Cell == nullptr) return;
    CellPool& pool = Pool();
    std::lock_guard lock(pool.mutex);
    // Raised from 0 to 1, say, the counter no longer matches old Lifetimes, while its next owner
    // starts at 1.
    ++*m_Lifetime.m_Cell;
    pool.unused.push_back(m_Lifetime.m_Cell);
}

Owner* ApplicationOwner() {
    return ApplicationOwnerSlot().get();
}

void ResetApplicationOwner() {
    // Destroys the former owner, so pointers to it must not be kept across this call.
    ApplicationOwnerSlot() = std::make_unique<Owner>();
}

void ThrowMissingReference(const std::type_info& pointerType) {
    throw MissingReferenceError("A reference to " + TypeId::OfPointer(pointerType).Name() +
                                " was used while empty: it was never set, or its target is destroyed");
}

}  // namespace NORV
