#pragma once
/// The drifter's stock of fake licences, spent when showing the police a fake one, and refilled over time.

#include "gameplay/career/abilities/stacked_ability.h"

namespace NORV::Velkor {

class DrifterFakeIdAbility final
    : public StackedAbility<DrifterAbilityController, DrifterGameFakeIdData, DrifterPlayerFakeIdData,
                            &DrifterPlayerFakeIdData::allowedFakeId> {
public:
    using StackedAbility::StackedAbility;

    int GetMaxAllowedFakeIds() const { return GameAbilityData().maxSubStackOfFakeIds; }
    int GetFakeIdToGive() const { return GameAbilityData().subFakeIdsToGive; }
    ChargeRule Rule() const override {
        return {GetMaxAllowedFakeIds(), GetFakeIdToGive(), GameAbilityData().waitTimeInHour};
    }

protected:
    const char* WhoseTimer() const override { return "drifter"; }
};

}  // namespace NORV::Velkor
