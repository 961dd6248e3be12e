#pragma once

// A new player's first steps into the careers, as nodes along a path: each locked, claimable or claimed, with a bar
// on to the next. The career-choice node leads to the career selection; a node whose reward is a car shows the car.

#include "economy/data/inventory_information.h"
#include "gameplay/career/data/career_on_boarding_data.h"
#include "gameplay/career/data/career_type.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

class CarConfiguration;

/// Tells what a node's step asks and gives, beside the node.
class CareerPopupInfo final : public Component {
public:
    Ref<Text> titleText, descriptionText;
    Ref<SceneObject> popupRect, clampPointTop, clampPointBottom, arrow, content;
    Ref<UITweenPreset> uiTweenPreset;

    void InitializeItem(float itemPositionX, float itemHeight, const CareerOnBoardingRewardAction& onBoardingAction);
    void SetUpHeight();
    /// Within the clamp points.
    float GetProfileContentPosition(float itemPositionX) const;
    void SetupArrowPosition();
    void OnBack();
    void OutTweenComplete() { Object().SetActive(false); }

private:
    void OnCreate() override;

    float m_ItemPosition = 0;
    float m_ItemHeight = 0;
};

class CareerProgressPath final : public Component {
public:
    Ref<Image> podiumImage, rewardImage;
    /// Stands in for the reward picture of a step whose reward is drawn by the server.
    Ref<Graphic> stepIcon;
    Ref<Text> stepTitle;
    /// The bar from this node to the next.
    Ref<UITweenPreset> claimedProgress;
    Ref<Button> claimButton;
    Ref<SceneObject> claimedBG, claimedReward, infoButton;
    /// Stands for the step of its class until the live one replaces it.
    CareerOnBoardingStep onBoardingAction;
    Ref<CareerPopupInfo> careerPopupInfo;

    const CareerOnBoardingStep& OnBoardingAction() const { return onBoardingAction; }
    void ManageStateOfItem(const CareerOnBoardingStep& rewardAction);
    void OnRewardButtonClicked();
    void OnPlayerCareerInitialized(CareerType careerType);
    void OnCarSpawnComplete();
    void OnInfoButtonClicked() { infoButton->SetActive(true); }
    void BackInfoButtonClicked() { infoButton->SetActive(false); }
    void SetInfoPopup();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnClaimed(bool isSuccess, const std::string& carIdOrMessage);
    void ShowShowcase();
    void OnShowcaseClosed();
    void StopClaiming();

    Ref<CarConfiguration> m_RandomCarConfig;
    bool m_ListenerRegistered = false;
    Asset<GameInventoryData> m_Inventory;
    InventoryInformationPtr m_RewardPicture;
};

/// The path itself.
class ProgressPathView final : public VelkorBaseView {
public:
    std::vector<Ref<CareerProgressPath>> nodes;

    void OnBack();
};

}  // namespace NORV::Velkor
