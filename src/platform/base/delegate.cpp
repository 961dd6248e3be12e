/*
 * Manages what callbacks share whatever their signature: a counted target that copies of a
 * delegate point to, and listener lists that are copied only when changed while shared. Dead
 * listeners stay in a list, uncalled and uncounted, until the next `Edit` drops them.
 */
#include "platform/base/delegate.h"

#include <algorithm>

#include "platform/base/type_id.h"

namespace NORV {

DelegateBase::Target::~Target() = default;

DelegateBase::DelegateBase(const DelegateBase& other) : m_Target(other.m_Target), m_Owner(other.m_Owner) {
    if (m_Target) m_Target->users.fetch_add(1, std::memory_order_relaxed);
}

DelegateBase::DelegateBase(DelegateBase&& other) noexcept
    : m_Target(std::exchange(other.m_Target, nullptr)), m_Owner(std::exchange(other.m_Owner, {})) {}

// The parameter is already a copy, so after the swap it releases the old target, and assigning a
// delegate to itself is harmless.
DelegateBase& DelegateBase::operator=(DelegateBase other) noexcept {
    std::swap(m_Target, other.m_Target);
    std::swap(m_Owner, other.m_Owner);
    return *this;
}

DelegateBase::~DelegateBase() {
    // The old count of 1 marks the last user; acquire and release make the other users' work on
    // the target visible before it is deleted.
    if (m_Target && m_Target->users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_Target;
}

bool DelegateBase::operator==(const DelegateBase& other) const {
    if (m_Target == other.m_Target) return true;
    if (!m_Target || !other.m_Target || m_Owner != other.m_Owner) return false;
    // The bytes behind a shorter method pointer are zero from initialisation, so they compare
    // equal.
    return m_Target->isMethod && other.m_Target->isMethod &&
           std::memcmp(m_Target->method, other.m_Target->method, sizeof(m_Target->method)) == 0;
}

std::string DelegateBase::OwnerName() const {
    return m_Target ? TypeId::OfPointer(*m_Target->ownerPointerType).Name() : std::string();
}

size_t MulticastBase::Count() const {
    if (!m_Listeners) return 0;
    return std::ranges::count_if(*m_Listeners, [](const DelegateBase& listener) { return bool(listener); });
}

void MulticastBase::Clear() {
    m_Listeners.reset();
}

void MulticastBase::RemoveAll(const Owner* owner) {
    const Lifetime lifetime = owner->GetLifetime();
    std::erase_if(Edit(), [&](const DelegateBase& listener) { return listener.OwnerLifetime() == lifetime; });
}

void MulticastBase::AddListener(const DelegateBase& listener) {
    if (listener) Edit().push_back(listener);
}

void MulticastBase::RemoveListener(const DelegateBase& listener) {
    if (!m_Listeners) return;
    // Must come before the search, since it may replace the list and would leave the iterator in
    // the old one.
    List& listeners = Edit();
    const auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
    // Turns the reverse iterator into a forward one to the same element: from a, b, a the last a
    // goes.
    if (found != listeners.rend()) listeners.erase(std::next(found).base());
}

void MulticastBase::ForEach(void (*call)(const DelegateBase&, void*), void* context) const {
    // This second reference makes `Edit` copy the list if a listener changes it, so the loop's
    // iterators stay valid.
    const std::shared_ptr<List> snapshot = m_Listeners;
    if (!snapshot) return;
    for (const DelegateBase& listener : *snapshot) call(listener, context);
}

MulticastBase::List& MulticastBase::Edit() {
    if (!m_Listeners) {
        m_Listeners = std::make_shared<List>();
    } else if (m_Listeners.use_count() > 1) {
        m_Listeners = std::make_shared<List>(*m_Listeners);
    }
    std::erase_if(*m_Listeners, [](const DelegateBase& listener) { return !listener; });
    return *m_Listeners;
}

}  // namespace NORV
