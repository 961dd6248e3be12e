#pragma once
/// What the garage's and the driven template of a car have in common: everything but its meshes, which its pieces load.
///
///     const CarShell shell(carId);                 // heavy; for a template's preparation, on a worker
///     CarProperties& hub = shell.Build(root, CarShell::Use::Play);

#include "content/camera_character/car_mounts.h"
#include "content/car/car_roster.h"

namespace NORV {
class CollisionMesh;
}

namespace NORV::Velkor {

class CarProperties;

CabinLayout CabinOf(const CarDesign& design);

class CarShell {
public:
    enum class Use { Garage, Play };

    explicit CarShell(const std::string& carId);

    /// Gives the root its hub, body and the controllers of its looks and upgrades, and as children its body collider,
    /// wheels, pieces and locators. On level ground a car with its stock tune has its root on the ground.
    ///
    /// For play each wheel has its VehicleWheel, and the vehicle controller is the caller's to add, followed by
    /// AddCharacterMounts. The pieces "Hood", "FrontBumper" and "RearBumper" stand at their own middles, ready to be
    /// made detachable.
    CarProperties& Build(SceneObject& root, Use use) const;

    const CarDesign& Design() const { return m_Entry->design; }

private:
    void AddPieces(CarProperties& hub) const;
    void AddLocators(CarProperties& hub) const;
    void AddWheels(CarProperties& hub, Use use) const;
    void AddInnerColliders(CarProperties& hub) const;
    void AddContactShadow(SceneObject& root) const;

    const CarRosterEntry* m_Entry;
    CarLayout m_Layout;
    std::shared_ptr<CollisionMesh> m_Collider;
    CarPieceModel m_RunningGear;
};

}  // namespace NORV::Velkor
