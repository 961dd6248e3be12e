/*
 * Binds an upgrade to its car before its own setup, and ends its lifetime after its own cleanup.
 */
#include "car/garage/upgrades/upgrade_controllers.h"

namespace NORV::Velkor {

void CarUpgrade::Initialize(CarProperties& car) {
    m_CarProperties = &car;
    OnInitialize();
}

void CarUpgrade::Dispose() {
    OnDispose();
    EndLifetime();
}

}  // namespace NORV::Velkor
