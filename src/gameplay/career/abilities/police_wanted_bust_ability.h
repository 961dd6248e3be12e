#pragma once
/// The police's allowance of busts: an officer completes the arrest of a frozen wanted drifter with one of them, or
/// pays for it when none is left. By default the stack refills by 5 an hour, up to 20; the capture screen shows the
/// cap and the price.

#include "gameplay/career/abilities/stacked_ability.h"

namespace NORV::Velkor {

class PoliceWantedBustAbility final
    : public StackedAbility<PoliceAbilityController, PoliceWantedBustAbilityData, PlayerPoliceWantedBustAbilityData,
                            &PlayerPoliceWantedBustAbilityData::allowedBusts> {
public:
    using StackedAbility::StackedAbility;

    int GetMaxAllowedStops() const { return GameAbilityData().maxSubStackOfBusts; }
    ChargeRule Rule() const override {
        return {GetMaxAllowedStops(), GameAbilityData().subBustsToGive, GameAbilityData().waitTimeInHour};
    }

protected:
    const char* WhoseTimer() const override { return "police"; }
};

}  // namespace NORV::Velkor
