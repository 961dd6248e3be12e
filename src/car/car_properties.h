#pragma once

// The hub on the root of every car, through which the car's components find each other.
//
//     class CarHorn : public Component, public CarComponent {
//         void OnStart() override { Hub().Part<CarLightController>()->Flash(); }
//     };

#include <map>
#include <vector>

#include "camera_character/data/camera_data.h"
#include "camera_character/data/seat_rigs.h"
#include "car/data/car_basics.h"
#include "online/data/network_view_details.h"
#include "platform/base/curve.h"
#include "platform/scene/component.h"

namespace NORV {
class Collider;
class RigidBody;
class VehicleController;
class WheelCollider;
struct Contact;
struct GroundMaterial;
}  // namespace NORV

namespace NORV::Velkor {

class CarConfiguration;
class CarLodComponent;
class CarProperties;
class CharacterCarRigTransforms;
class PoliceSiren;
class VelkorDetachablePart;
class VisualPartUpgradeComponent;
struct UserCustomProperties;
enum class CarLightType;
enum class CarVisualPartType;

/// A second base for a component on a car's root. The hub hands itself to each one before any of them is created.
class CarComponent {
public:
    CarProperties& Hub() const { return *m_CarProperties; }

protected:
    ~CarComponent() = default;

    Ref<CarProperties> m_CarProperties;

private:
    friend class CarProperties;
};

class CarProperties : public Component {
public:
    CarControl carControl = CarControl::Mine;
    /// What the owner of an `Other` car has published about it. Set it before the car starts.
    std::shared_ptr<const UserCustomProperties> userCustomProperties;
    /// Which network object owns the car; empty in solo play.
    Ref<INetworkViewDetails> networkViewDetails;

    // Set by the car's template

    Ref<CarConfiguration> carConfiguration;
    /// Empty on a car in the garage.
    Ref<VehicleController> carController;
    CarCameraProperties cameraProperties;
    Ref<SceneObject> steeringWheelLocator;
    std::map<CarLightType, std::vector<Ref<SceneObject>>> carLightLocators;
    std::map<CarVisualPartType, Ref<VisualPartUpgradeComponent>> visualPartUpgradeComponents;
    std::map<CarVisualPartType, std::vector<Ref<CarLodComponent>>> visualPartLodComponents;
    std::vector<Ref<VelkorDetachablePart>> detachableParts;
    Ref<SceneObject> discCaliperHub;
    Ref<Collider> mainCollider;
    Ref<Collider> chassisCollider;
    std::vector<Ref<Collider>> doorColliders;
    std::vector<Ref<Collider>> partsColliders;
    Ref<SceneObject> policeLightLocator;
    Ref<SceneObject> policeSecretLightLocator;
    /// Front left, front right, rear left, rear right.
    std::vector<Ref<WheelCollider>> wheelColliders;
    AnimationCurve gearRatioCurve;
    std::map<int, bool> seatOccupancyStatus;
    Ref<CharacterCarRigTransforms> characterCarRigTransforms;
    CarDriverRigData carDriverRigData;
    std::vector<CarHangoutRigData> carHangoutRigsData;

    // Shared while the car lives

    bool isPolice = false;
    bool decalAndPaintEnabled = false;
    /// 1 while it travels where its nose points, -1 the other way.
    float carFaceAgainstVelocity = 0;
    float normalizedBoost = 0;
    SurfaceType currentSurfaceType = SurfaceType::Asphalt;
    /// Sums over the wheels.
    float totalSlip = 0;
    float totalForwardSlip = 0;

    /// What its owner has published about the car has changed.
    Multicast<> carDataUpdatedAction;
    /// On the player's own car only; the other three are raised on every car.
    Multicast<const Contact&> onContactBegin;
    Multicast<const Contact&> onContactEnd;
    Multicast<Collider&> onTriggerEnter;
    Multicast<Collider&> onTriggerExit;
    Multicast<bool> onPoliceFlasherToggled;
    Multicast<bool> onPoliceSirenToggled;
    Multicast<bool> onPoliceHornToggled;

    /// The root's component of exactly that class, or nothing: one that was there at creation, or has registered.
    template <class T>
    Ref<T> Part() const {
        return static_cast<T*>(FindPart(TypeId::Of<T>()));
    }
    /// For a component that is added later. It is handed the hub, too.
    void RegisterPart(Component& part);

    Ref<RigidBody> Body() const { return m_Body; }
    bool IsMine() const { return carControl == CarControl::Mine; }
    bool IsInDesert() const;
    /// A drift is being scored.
    bool IsDrifting() const;
    /// Empty until a police car's lights have arrived.
    Ref<PoliceSiren> GetPoliceSiren() const;
    /// In the scene's table of ground materials. Null when it has none of the kind; not to be kept.
    GroundMaterial* AsphaltMaterial() const;
    GroundMaterial* DesertMaterial() const;

    /// For the template's builder: places the cameras by the car's dimensions and its camera target.
    void ConfigureCameraProperties();

protected:
    void OnCreate() override;
    int ExecutionOrder() const override { return -1500; }

private:
    Component* FindPart(TypeId type) const;

    Ref<RigidBody> m_Body;
    std::vector<std::pair<TypeId, Ref<Component>>> m_Parts;
};

}  // namespace NORV::Velkor
