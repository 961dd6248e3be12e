#pragma once

#include "debug/overlay/debug_page.h"

namespace NORV::Velkor {

/// Repairs the player's car, opens the audio panel, switches the grip mode's friction and the driven wheels, and sets
/// the sedan and SUV engine levels on the back-end.
class CarDebugPage : public DebugPage {
public:
    std::string Title() const override { return "Car Debug Tool"; }

    static constexpr int EngineLevels = 10;

protected:
    Routine Initialize() override;

private:
    Routine AddEngineButtons();
};

}  // namespace NORV::Velkor
