#pragma once
/// The police's stop allowance: each stop of a drifter with the allowance spends one; by default the stack refills by
/// 5 an hour, up to 20.

#include "gameplay/career/abilities/stacked_ability.h"

namespace NORV::Velkor {

class PoliceStopAbility final : public StackedAbility<PoliceAbilityController, GameStopAbilityData,
                                                      PlayerStopAbilityData, &PlayerStopAbilityData::allowedStops> {
public:
    using StackedAbility::StackedAbility;

    int GetMaxAllowedStops() const { return GameAbilityData().maxSubStackOfStop; }
    ChargeRule Rule() const override {
        return {GetMaxAllowedStops(), GameAbilityData().subStopsToGive, GameAbilityData().waitTimeInHour};
    }

protected:
    const char* WhoseTimer() const override { return "police"; }
};

}  // namespace NORV::Velkor
