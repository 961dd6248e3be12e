#pragma once

// The store's page that sells the season's premium pass for keys: its name, picture, texts, showcase rewards, price
// and the time left in the season.

#include "economy/data/inventory_information.h"
#include "economy/data/season_pass_data.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Button;
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// One showcase card: the first reward of a showcase tier.
class SeasonPassRewardItem final : public Component {
public:
    Ref<Image> reward;
    Ref<Text> rewardName;

    void Init(const SeasonPassTierConfig& tier);

protected:
    void OnDisable() override;

private:
    SeasonPassTierReward m_TierReward;
    InventoryInformationPtr m_InventoryInformation;
};

class SeasonPassShopView final : public VelkorBaseView {
public:
    Ref<Text> seasonPassName, seasonPassTime, amount, purchaseAmount, seasonPassInfo, seasonPassPercentage;
    Ref<Button> buySeasonPass;
    Ref<SceneObject> seasonInfo, rewardParent, descriptionParent, purchased;
    std::function<void(SceneObject&)> seasonPassRewardItemPrefab, descriptionTextPrefab;
    Ref<Image> seasonPassImage;

    void Init();
    void OnBuySeasonPass();
    void OnSeasonPassResponse(bool isPurchased, const std::string& message);
    void ClearItems();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<Ref<SeasonPassRewardItem>> m_SeasonPassRewardItems;
    std::vector<Ref<Text>> m_DescriptionTexts;
    std::optional<SeasonPassConfig> m_SeasonPassConfig;
    std::vector<SeasonPassTierConfig> m_SeasonPassTierConfigs;
    InventoryInformationPtr m_InventoryInformation;
    RoutineHandle m_Countdown;
    Asset<SeasonPassData> m_SeasonPassData;
};

}  // namespace NORV::Velkor
