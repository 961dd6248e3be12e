#pragma once

// One reward of a mission in a list row: the item's picture and its amount, or the experience, which has no picture.

#include "economy/data/inventory_information.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class DailyMissionRewardItem final : public Component {
public:
    Ref<Image> rewardImage;
    Ref<Text> rewardValueText;
    /// Stands in for the picture of a reward that is experience.
    Ref<SceneObject> experienceIcon;

    /// A blank id keeps the picture that the cell has.
    void InitializeItem(const std::string& itemId, int value);
    void ReleaseImage();
    void SetRewardTextColor(Color colorToSet);

private:
    void OnDisable() override { ReleaseImage(); }

    Asset<GameInventoryData> m_Inventory;
    std::string m_RewardItemId;
    InventoryInformationPtr m_InventoryInformation;
};

/// The first cell of a row, showing the experience; the row copies it for each item reward.
Ref<DailyMissionRewardItem> AddMissionRewardCell(Kit::Box row);

/// Makes `cells` one more than `rewards`: the first cell shows the experience, the others the rewards in order.
/// Cells are copied from the first, and those beyond the rewards are destroyed from the end.
void FillMissionRewards(std::vector<Ref<DailyMissionRewardItem>>& cells, DailyMissionRewardItem& experienceCell,
                        SceneObject& parent, int xp, const std::vector<Inventory>& rewards);

}  // namespace NORV::Velkor
