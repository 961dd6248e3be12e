#pragma once

// The track of stages on the rental screen.

#include "car/garage/data/car_rental.h"
#include "economy/data/game_inventory_data.h"
#include "ui/framework/kit/kit.h"
#include "ui/screens/hud/career/processing_hold.h"

namespace NORV::Velkor {

class CarRentStageHandler;
class CarRentView;

const std::vector<CarRentStage>& RentalStages();
/// The index of the player's next stage; the number of stages once all are done.
int CurrentRentalStage();

/// One stage, which a tap claims. Its object is named "Stage1" and so on.
class CarRentStageItem final : public Component {
public:
    Ref<Button> button;
    Ref<Image> rewardImage;
    Ref<Text> rewardText, progressCountText;
    Ref<SceneObject> loadingEngineAnimation;
    Ref<SceneObject> currentStageObject, indicatorObject, lockObject, tickObject, disableObject;
    /// The line that leads on to the next stage, and its fill.
    Ref<CanvasGroup> fillProgressBackground;
    Ref<Image> fillProgressImage;
    SpritePtr watchAdSprite;

    void SetItem(int index, const CarRentStage& stage, Ref<CarRentStageHandler> handler);
    /// With the stage that the player has come to.
    void ReInitializeItem(int currentStage);
    void OnClaimReward();

private:
    void SetRewardData();
    void ShowReward(const std::string& itemId, const std::string& text);
    void ShowPicture(SpritePtr sprite);
    bool CheckForExistingCar() const;
    void OnClaimed(bool isClaimed, const std::string& reason);

    Asset<CarRentalConfigData> m_Rentals;
    int m_Index = 0;
    CarRentStage m_CarRentStage;
    Ref<CarRentStageHandler> m_CarRentStageHandler;
    InventoryInformationPtr m_InventoryInformation;
    /// Up while a stage's ad and its answer are awaited; it goes with the item, whose answer would then never come.
    ProcessingHold m_Spinner;
};

class CarRentStageHandler final : public Component {
public:
    /// Its copies stand beside it.
    Ref<SceneObject> stageItemTemplate;
    Ref<ScrollView> scrollRect;
    /// Seconds.
    float scrollDuration = 0.8f;

    void InitData(Ref<CarRentView> view);
    void ReinitializeData(int currentStage);

private:
    void ScrollToItemFromEnd();
    void SmoothScrollToPosition(float position);

    std::vector<Ref<CarRentStageItem>> m_Items;
    Ref<CarRentView> m_CarRentView;
};

}  // namespace NORV::Velkor
