#pragma once

#include <memory>

#include "platform/base/delegate.h"

namespace NORV::Velkor {

class SmartOfferManager;

/// One kind of trigger for personal offers. The manager owns its modules, initialises them when it is created and
/// ends them when it is destroyed; a module decides when the player's interest is worth an offer.
class SmartOffer : public Owner {
public:
    virtual ~SmartOffer() = default;

    virtual void CheckForTrigger() = 0;
    virtual void Initialize(SmartOfferManager& manager) { m_SmartOfferManager = &manager; }
    virtual void DestroyService() {}

protected:
    SmartOfferManager* m_SmartOfferManager = nullptr;
};

using SmartOfferPtr = std::unique_ptr<SmartOffer>;

}  // namespace NORV::Velkor
