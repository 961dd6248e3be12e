/*
 * Plays the timeline that is mapped to the car's segment, after moving its look-at points onto the
 * garage's part locators and binding the main camera's brain to its rig tracks. The end is
 * announced by an event, which is also raised when there is nothing to play. The visualizer
 * replaces the whole showcase object on each change to the garage state.
 */
#include "ui/screens/garage/car_showcase_timeline_helper.h"

#include "platform/render/camera.h"
#include "platform/timeline/tracks.h"

namespace NORV::Velkor {

void CarShowcaseTimelineHelper::OnCreate() {
    Asset<CarShowcaseScriptableEvent>()->AddListener(this, &CarShowcaseTimelineHelper::OnCarPurchaseEvent);
    Asset(Events::StopCarShowcase)->AddListener(this, &CarShowcaseTimelineHelper::OnStopCarShowcaseEvent);
}

void CarShowcaseTimelineHelper::OnCarPurchaseEvent(Ref<CarConfiguration> car) {
    // Stops the previous timeline first, so that two never play from this helper together.
    OnStopCarShowcaseEvent();
    m_Playing = playableDirectorMapping.ValueOr(car->carSegment, {});
    // The view waits for the end, also of a car that has nothing to play.
    if (!m_Playing) return OnTimelineExecutionOver();

    // Each part type mapped here must also have a locator in the garage, since the lookup has no
    // fallback.
    SetLocatorsPositions(GetManager<GarageCameraManager>()->CarPartCameraLocatorHelper()->cameraLocators);
    m_Playing->BindAll<CameraRigTrack>(Camera::Main()->GetComponent<CameraBrain>());
    m_Playing->Play();
}

void CarShowcaseTimelineHelper::SetLocatorsPositions(const CarPartLocators& locators) {
    for (const auto& [type, locator] : cameraLocatorsMapping) locator->SetPosition(locators.at(type)->Position());
}

void CarShowcaseTimelineHelper::OnStopCarShowcaseEvent() {
    // The member is emptied before Stop runs, so a second stop finds nothing to do.
    if (m_Playing) std::exchange(m_Playing, {})->Stop();
}

void CarShowcaseTimelineHelper::OnTimelineExecutionOver() {
    Asset(Events::CarShowcaseTimelineFinished)->Raise();
}

void GarageVisualizer::OnCreate() {
    Asset<GameStateScriptableEvent>()->AddListener(this, &GarageVisualizer::OnGameStateChanged);
}

void GarageVisualizer::OnGameStateChanged(GameState state) {
    if (state != GameState::Garage) return;
    if (m_CarShowcaseTimelineHelper) m_CarShowcaseTimelineHelper->Destroy();
    m_CarShowcaseTimelineHelper = Object().CreateChild("Showcase", carShowcaseTemplate);
}

}  // namespace NORV::Velkor
