#pragma once

// Another player's car costs as much as the player's own unless it is thinned out with distance. The server ranks every
// view for every receiver (its ring of cells, and its place by distance in that ring); these two components beside
// the networked car turn that into the car's models and its sound each physics step. The player's own car is left as
// it is, with its full model.
//
//     view.networkLodController->lodControllers = car.GetComponentsInChildren<ILodController>();
//     view.networkCarAudioLodController->carAudioController = hub.Part<CarAudioController>();

#include "camera_character/data/lod_level.h"
#include "car/garage/data/visual_parts.h"
#include "platform/scene/component.h"

namespace NORV {
class Renderer;
class SceneObject;
}  // namespace NORV

namespace NORV::RealtimeMultiplayer {
class NorvNetworkView;
}

namespace NORV::Velkor {

class CarAudioController;
class ILodController;

struct CarLodChoice {
    CarLodLevel level = CarLodLevel::Main;
    CarLodLevel wheelLevel = CarLodLevel::Main;

    bool operator==(const CarLodChoice&) const = default;
};

/// The models of a car `cell` rings of cells away, at place `rank` by distance within its ring.
CarLodChoice NetworkCarLodFor(uint8_t cell, uint8_t rank);
/// Its sound.
LodLevel NetworkCarAudioLodFor(uint8_t cell, uint8_t rank);
/// Whether it casts a shadow of its own: only the nearest few do, the others are grounded by their contact shadow.
bool NetworkCarCastsShadowsFor(uint8_t cell, uint8_t rank);

class NetworkLodController : public Component {
public:
    /// Found on the same object when the template leaves it empty.
    Ref<RealtimeMultiplayer::NorvNetworkView> norvNetworkView;
    /// Filled by the networked car with every level-of-detail controller of the spawned car.
    std::vector<Ref<ILodController>> lodControllers;
    /// The spawned car, whose models stop casting shadows while it is not among the nearest.
    Ref<SceneObject> car;

protected:
    void OnCreate() override;

private:
    void OnPhysicsStep() override;
    void CastShadows(bool isCasting);

    /// The renderers whose shadow this component switched off, to be given back.
    std::vector<Ref<Renderer>> m_ShadowsTakenFrom;
    bool m_IsCastingShadows = true;
    int m_StepsToShadowCheck = 0;
};

class NetworkCarAudioLodController : public Component {
public:
    Ref<RealtimeMultiplayer::NorvNetworkView> norvNetworkView;
    /// Given by the networked car once the car has been spawned.
    Ref<CarAudioController> carAudioController;

protected:
    void OnCreate() override;

private:
    void OnPhysicsStep() override;
};

}  // namespace NORV::Velkor
