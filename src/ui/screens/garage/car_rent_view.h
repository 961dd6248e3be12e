#pragma once

#include "economy/data/game_inventory_data.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

class CarRentStageHandler;
class RemotePicture;

/// Today's rental car, and the stages that earn it.
class CarRentView final : public VelkorBaseView {
public:
    Ref<RemotePicture> backgroundImage;
    Ref<Text> carText, rentMessageText, timerText;
    /// Active until the picture has come.
    Ref<SceneObject> loader;
    Ref<CarRentStageHandler> carRentStageHandler;

    /// With the stage that the player has come to.
    void CheckForCompletion(int stageIndex);
    void OnBack() { Hide(false, true); }

protected:
    void OnViewShown() override;

private:
    void DownloadBackgroundImage();

    RoutineHandle m_Timer;
};

/// A small card with today's car, the player's progress towards it and the time that is left.
class CarRentInformationRectHandler final : public Component {
public:
    /// The bar's fill.
    Ref<Image> progressSlider;
    Ref<Text> progressText, timerText;
    Ref<Image> carImage;
    Ref<SceneObject> loadingEngineAnimation;

private:
    void OnEnable() override;
    void OnDisable() override { m_InventoryInformation.reset(); }
    void UpdateProgressBar();
    void UpdateCarImage();

    InventoryInformationPtr m_InventoryInformation;
};

void BuildCarRentView(CarRentView& view, Kit::Screen screen);
/// The card as a button, named "Rent".
Kit::Box AddRentalCard(Kit::Box column, Action<> onClick);

}  // namespace NORV::Velkor
