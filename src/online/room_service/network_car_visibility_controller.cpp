/*
 * Rates other players' cars by distance and view so that near, visible ones get the most detail. A
 * registered car waits in a coroutine until its wheels are placed, then joins a shared list that
 * the physics step walks one car at a time. Each check measures the car afresh, stores distance
 * and visibility in its record, and passes them with the stored ranks to a pure rule function. The
 * ranks are rebuilt from those stored values when the index runs past the list's end, so they lag
 * the measurements by up to a cycle.
 */
#include "online/room_service/network_car_visibility_controller.h"

#include <algorithm>

#include "car/audio/car_audio_controller.h"
#include "car/car_properties.h"
#include "car/garage/presentation/car_lod.h"
#include "online/room_service/network_car_visibility_config.h"
#include "online/room_service/vehicle_network_car_sync.h"
#include "platform/render/camera.h"
#include "platform/scene/time.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

// Metres across the ground.
/// Out of view, a car is streamed only this close.
constexpr float StreamedOutOfView = 20;
// The limits differ in whether they include their own value: 250, 50, 40 and the audio's 100 are
// inside, while the two "Below" values are outside.
constexpr float StreamedInView = 250;
constexpr float HighSyncDistance = 50, MidSyncBelow = 100;
constexpr float Lod1Distance = 40, Lod2Below = 60;
constexpr float EngineAudioDistance = 100;
/// The nearest cars in view that may get the finest sync and model; the next that may get the second model.
constexpr int FinestInView = 3, SecondInView = 9;
/// The cars, by rank from 0, that are heard.
constexpr int LastHeardRank = 4;
/// A car this near but behind the first few in view shows the looks of one just beyond.
constexpr float CrowdedLooksBelow = 50, CrowdedLooksDistance = 51;
// A car fifth or later in view, 30 m away, reports 51 to its optional looks; the fourth at 30 m
// reports 30.
constexpr int CrowdedAfterInView = 4;

}  // namespace

CarVisibilityChoice ChooseCarVisibility(float distance, bool isInView, int orderInView, int rank) {
    // -1, out of view, passes every "at most" test on the order.
    CarVisibilityChoice choice;
    // A car that fails this test keeps the default sync level 3. At 30 m it streams when in view
    // and does not when behind the camera.
    if (distance <= StreamedOutOfView || (isInView && distance <= StreamedInView)) {
        if (distance <= HighSyncDistance && orderInView <= FinestInView) {
            choice.syncLevel = 0;
        } else {
            // At 50 m the third car in view gets level 0 and the fourth gets 1; at exactly 100 m
            // the level is 2.
            choice.syncLevel = distance < MidSyncBelow ? 1 : 2;
        }
    }
    // The model does not depend on streaming: an unseen car at 30 m with order -1 still gets
    // Level1. At 45 m the first test fails on distance, and the second gives Level2.
    if (orderInView <= FinestInView && distance <= Lod1Distance) {
        choice.lodLevel = CarLodLevel::Level1;
    } else if (orderInView <= SecondInView && distance < Lod2Below) {
        choice.lodLevel = CarLodLevel::Level2;
    }
    choice.isEngineAudioOn = rank <= LastHeardRank && distance <= EngineAudioDistance;
    choice.configDistance =
        distance < CrowdedLooksBelow && orderInView > CrowdedAfterInView ? CrowdedLooksDistance : distance;
    return choice;
}

void NetworkCarVisibilityController::OnCreate() {
    Asset<GameStateScriptableEvent>()->AddListener(this, &NetworkCarVisibilityController::OnGameStateChanged);
}

void NetworkCarVisibilityController::OnDestroy() {
    // Pairs with the listener added in OnCreate, so the event, which is an asset and not part of
    // this object, keeps no callback to a destroyed controller.
    Asset<GameStateScriptableEvent>()->RemoveListeners(this);
}

void NetworkCarVisibilityController::OnGameStateChanged(GameState state) {
    if (state != GameState::Gameplay) return;
    // Without a main camera the former target stays; while there is none, OnPhysicsStep does no
    // checks.
    if (const Ref<Camera> camera = Camera::Main()) visibilityCompareTarget = camera->ObjectRef();
}

std::shared_ptr<NetworkCarVisibilityData> NetworkCarVisibilityController::AddNetworkCar(
    const Ref<CarProperties>& car, const Ref<VehicleNetworkCarSync>& sync) {
    auto record = std::make_shared<NetworkCarVisibilityData>();
    record->carProperties = car;
    record->networkCarSync = sync;
    if (car) {
        record->networkCarVisibilityConfig = car->GetComponent<NetworkCarVisibilityConfig>();
        record->carLodController = car->GetComponent<CarLodController>();
    }
    // The caller gets the record before the car is in the list, so its measured fields are not
    // updated until the task has added it.
    StartTask(this, AddNetworkCarAfterFrame(record));
    return record;
}

Routine NetworkCarVisibilityController::AddNetworkCarAfterFrame(std::shared_ptr<NetworkCarVisibilityData> record) {
    co_await NextFrame();
    const Ref<CarProperties> car = record->carProperties;
    if (!car) co_return;
    std::vector<Ref<VehicleWheel>> wheels;
    // Without a controller the list stays empty, all_of is true for it, and the car joins without
    // further waiting.
    if (car->carController) wheels = car->carController->wheels;
    // A car whose wheel models are still being placed would be ranked where its wheels are not.
    const auto isAligned = [&wheels] {
        return std::ranges::all_of(wheels, [](const Ref<VehicleWheel>& wheel) { return !wheel || wheel->IsAligned(); });
    };
    while (car && !isAligned()) co_await NextFrame();
    // Tested again because the car or its sync may have gone during the frames spent waiting.
    if (!car || !record->networkCarSync) co_return;
    networkOpponentCarProperties.push_back(std::move(record));
}

void NetworkCarVisibilityController::RemoveNetworkCar(const Ref<CarProperties>& car) {
    std::erase_if(networkOpponentCarProperties, [&car](const auto& record) { return record->carProperties == car; });
}

void NetworkCarVisibilityController::OnPhysicsStep() {
    if (!visibilityCompareTarget || networkOpponentCarProperties.empty()) return;
    // Greater-or-equal also covers a list that has shrunk below the index since the last step,
    // which keeps the access below in range.
    if (m_LastCheckIndex >= networkOpponentCarProperties.size()) {
        m_LastCheckIndex = 0;
        AllocateCarRankingForDrawingInCamera();
    }
    CheckVisibilityOfNetworkCar(*networkOpponentCarProperties[m_LastCheckIndex]);
    ++m_LastCheckIndex;
}

void NetworkCarVisibilityController::AllocateCarRankingForDrawingInCamera() {
    // Pointers are sorted rather than the list itself, so the order in which cars are checked is
    // not disturbed. Cars at equal distance keep their list order.
    std::vector<NetworkCarVisibilityData*> byDistance;
    for (const auto& record : networkOpponentCarProperties) byDistance.push_back(record.get());
    std::ranges::stable_sort(byDistance, {}, &NetworkCarVisibilityData::currentDistanceFromCamera);
    int rank = 0, order = 0;
    for (NetworkCarVisibilityData* record : byDistance) {
        record->rankDistanceFromCamera = rank++;
        // Cars at 10 m in view, 20 m out of view and 30 m in view get ranks 0, 1, 2 and orders 1,
        // -1, 2: an unseen car uses up a rank but no place in view.
        record->orderCloseToCamera = record->isInVisibility ? ++order : -1;
    }
}

void NetworkCarVisibilityController::CheckVisibilityOfNetworkCar(NetworkCarVisibilityData& record) {
    // A car gone without being removed is passed over until its player's object removes it.
    const Ref<CarProperties> car = record.carProperties;
    if (!car) return;
    SceneObject& object = car->Object();
    const Vector3 carPosition = object.Position();
    const Vector3 cameraPosition = visibilityCompareTarget->Position();
    // Height is left out: a car offset by (3, 50, 4) counts as 5 m away. The view angle below does
    // use the height.
    record.currentDistanceFromCamera =
        Length(Vector2(carPosition.x - cameraPosition.x, carPosition.z - cameraPosition.z));
    const Vector3 forward = visibilityCompareTarget->Forward();
    const Vector3 toCar = carPosition - cameraPosition;
    // A zero vector has no direction to measure, so a car exactly at the camera gets angle 0 and
    // counts as in view.
    const float angle = Length(forward) > 0 && Length(toCar) > 0 ? Angle(forward, toCar) : 0;
    record.isInVisibility = angle <= m_AngleThreshold;

    const float distance = record.currentDistanceFromCamera;
    // Distance and visibility are from this step, the two ranks from the start of the cycle. A car
    // that has just come into view can therefore still carry order -1 here.
    const CarVisibilityChoice choice =
        ChooseCarVisibility(distance, record.isInVisibility, record.orderCloseToCamera, record.rankDistanceFromCamera);
    if (record.networkCarSync) record.networkCarSync->SetCurrentCarSyncLevelIndex(choice.syncLevel);
    if (record.carLodController) record.carLodController->LoadLodLevel(choice.lodLevel);
    if (const Ref<CarAudioController> audio = car->Part<CarAudioController>()) {
        audio->ToggleEngineAudio(choice.isEngineAudioOn);
    }
    if (record.networkCarVisibilityConfig && record.networkCarVisibilityConfig->Object().IsActive()) {
        record.networkCarVisibilityConfig->PassVisibilityCheck(choice.configDistance);
    }

    const double now = Time::Now();
    // The wait holds back only cars that are on; one that is off may be switched on at any check.
    // With a cooldown of 1, a car switched on at 10.0 cannot go off at 10.6 but can at 11.0.
    if (object.IsActiveSelf() && now - record.lastActiveTime < coolDownDuration) return;
    // A car at exactly the limit stays on.
    if (distance > static_cast<float>(visibilityCheckDistance)) {
        if (object.IsActiveSelf()) object.SetActive(false);
    } else if (!object.IsActiveSelf()) {
        object.SetActive(true);
        record.lastActiveTime = now;
    }
}

}  // namespace NORV::Velkor
