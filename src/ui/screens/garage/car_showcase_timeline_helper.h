#pragma once

#include "core/data/game_state.h"
#include "platform/timeline/timeline.h"
#include "ui/screens/garage/garage_camera_manager.h"

namespace NORV::Velkor {

/// Plays the camera's sweep round a new car.
class CarShowcaseTimelineHelper final : public Component {
public:
    OrderedMap<Ref<CarSegment>, Ref<PlayableDirector>> playableDirectorMapping;
    /// What the timelines' cameras look at.
    CarPartLocators cameraLocatorsMapping;

    /// For the timelines' end marker.
    void OnTimelineExecutionOver();

private:
    void OnCreate() override;
    void OnCarPurchaseEvent(Ref<CarConfiguration> car);
    void SetLocatorsPositions(const CarPartLocators& locators);
    void OnStopCarShowcaseEvent();

    Ref<PlayableDirector> m_Playing;
};

/// Makes the showcase each time the garage is entered.
class GarageVisualizer final : public Component {
public:
    /// Builds an object with a CarShowcaseTimelineHelper.
    ObjectBuilder carShowcaseTemplate;

private:
    void OnCreate() override;
    void OnGameStateChanged(GameState state);

    Ref<SceneObject> m_CarShowcaseTimelineHelper;
};

}  // namespace NORV::Velkor
