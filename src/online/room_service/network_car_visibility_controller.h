#pragma once

// How much of the local game each other player's car gets. The room's gameplay manager registers the cars; each physics
// step this checks one of them against the main camera, so a cycle through all of them takes as many steps as there
// are cars, and the cars are ranked by distance at the start of each cycle. From its distance, whether the camera
// looks at it and its places in that ranking a car gets its motion sync level, its models, its engine sound and its
// optional looks; beyond `visibilityCheckDistance` it is switched off, but never within `coolDownDuration` of being
// switched on.
//
//     auto record = controller->AddNetworkCar(car, sync);   // joins the checks once the car's wheels are aligned
//     controller->RemoveNetworkCar(car);

#include <memory>
#include <vector>

#include "car/garage/data/visual_parts.h"
#include "core/data/game_state.h"
#include "online/data/network_player_ui_events.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

class CarProperties;
class VehicleNetworkCarSync;

/// What a remote car gets at its check.
struct CarVisibilityChoice {
    /// Into the motion sync's levels: High 0, Mid 1, Low 2, Invisible 3.
    uint8_t syncLevel = 3;
    CarLodLevel lodLevel = CarLodLevel::Level3;
    bool isEngineAudioOn = false;
    /// Metres handed to the car's optional looks.
    float configDistance = 0;

    bool operator==(const CarVisibilityChoice&) const = default;
};

/// The rules for a car `distance` metres away across the ground, `orderInView` among the cars in view (1 nearest, -1
/// out of view) and `rank` among them all (0 nearest).
CarVisibilityChoice ChooseCarVisibility(float distance, bool isInView, int orderInView, int rank);

class NetworkCarVisibilityController : public Component {
public:
    /// Where distances and view are measured from; the main camera once play begins.
    Ref<SceneObject> visibilityCompareTarget;
    /// Seconds a car switched on stays on.
    float coolDownDuration = 1;
    /// Metres beyond which a car is switched off.
    int32_t visibilityCheckDistance = 600;
    std::vector<std::shared_ptr<NetworkCarVisibilityData>> networkOpponentCarProperties;

    /// The record at once; the car joins the checks a frame later, once every wheel has its model aligned.
    std::shared_ptr<NetworkCarVisibilityData> AddNetworkCar(const Ref<CarProperties>& car,
                                                            const Ref<VehicleNetworkCarSync>& sync);
    void RemoveNetworkCar(const Ref<CarProperties>& car);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;

private:
    void OnGameStateChanged(GameState state);
    Routine AddNetworkCarAfterFrame(std::shared_ptr<NetworkCarVisibilityData> record);
    void AllocateCarRankingForDrawingInCamera();
    void CheckVisibilityOfNetworkCar(NetworkCarVisibilityData& record);

    size_t m_LastCheckIndex = 0;
    /// Half the view cone, in degrees.
    float m_AngleThreshold = 60;
};

}  // namespace NORV::Velkor
