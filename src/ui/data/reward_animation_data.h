#pragma once

#include <map>

#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"

namespace NORV {
class RectTransform;
}

namespace NORV::Velkor {

/// Where granted items fly to on the screen.
struct RewardAnimationData {
    /// Each currency counter enters its icon when it is enabled.
    std::map<CurrencyType, Ref<RectTransform>> currencyTargetTransformData;
    std::map<InventoryKind, Ref<RectTransform>> otherItemTypeScreenPointData;
};

class UIRewardAnimationData : public BaseScriptableData<RewardAnimationData> {};

}  // namespace NORV::Velkor
