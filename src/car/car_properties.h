#pragma once

// The hub on the root of every car, through which the car's components find each other. It holds three records:
// the parts that the template fills in (`CarParts`, read as the hub's own fields), the settings fixed by whoever makes
// the car (`Settings()`), and the state that changes while it lives (`state`), each field of which names its writer.
//
//     class CarHorn : public Component, public CarComponent {
//         void OnStart() override {
//             if (Hub().Settings().carControl == CarControl::Mine && !Hub().state.isPolice)
//                 Hub().Part<CarLightController>()->Flash();
//         }
//     };
//
// A new field goes where its writer is: the builder (parts), the maker (settings) or one named component (state).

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

/// The pieces of a car, which its template finds or makes while it builds the car (`content/car/`,
/// `content/driving/`, `content/camera_character/car_mounts.cpp`). Nothing assigns them once the car is created; what
/// they point at is the parts' own business.
struct CarParts {
    Ref<CarConfiguration> carConfiguration;
    /// Empty on a car in the garage.
    Ref<VehicleController> carController;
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
    Ref<CharacterCarRigTransforms> characterCarRigTransforms;
};

/// What a car is, fixed by whoever makes it: its template, and the manager or fixture that spawns it, through
/// `CarProperties::SettingsToFill`. Car components only read it, through `CarProperties::Settings`.
struct CarSettings {
    CarControl carControl = CarControl::Mine;
    /// What the owner of an `Other` car has published about it. Set before the car starts; whoever sets it again
    /// raises `carDataUpdatedAction`.
    std::shared_ptr<const UserCustomProperties> userCustomProperties;
    /// Which network object owns the car; empty in solo play.
    Ref<INetworkViewDetails> networkViewDetails;
    CarCameraProperties cameraProperties;
    /// From the position of a gear among the forward gears (0 to 1) to its place between the first and last ratio.
    AnimationCurve gearRatioCurve;
    CarDriverRigData carDriverRigData;
};

/// What changes while the car lives. Each field has the writer named beside it; everyone else reads.
struct CarLiveState {
    /// The hub, from the configuration at creation; then `PoliceCarController` as it comes and goes.
    bool isPolice = false;
    /// `PoliceCarController`: the player's decals show, rather than a marked livery.
    bool decalAndPaintEnabled = false;
    /// `GamePlayCarController`. 1 while it travels where its nose points, -1 the other way.
    float carFaceAgainstVelocity = 0;
    /// `GamePlayCarController`: 0 to 1, eased towards 1 while the nitro burns.
    float normalizedBoost = 0;
    /// `GamePlayCarController`, from the ground under the wheels.
    SurfaceType currentSurfaceType = SurfaceType::Asphalt;
    /// `CarTireAudio`: sums over the wheels, of the combined and of the forward slip.
    float totalSlip = 0;
    float totalForwardSlip = 0;
    /// `VehicleHangout`, and `GameServerCharacterSync` for another player: by seat index, whether someone sits there.
    std::map<int, bool> seatOccupancyStatus;
    /// `CarCharacterDriveSource` marks a rig taken.
    std::vector<CarHangoutRigData> carHangoutRigsData;
};

/// The hub on a car's root: its parts (filled by the template), its settings (read-only to car components) and its
/// state (each field written by one named component), and the events that its components raise for each other.
class CarProperties : public Component, public CarParts {
public:
    const CarSettings& Settings() const { return m_Settings; }
    /// For the template and whoever spawns the car, before it starts; never for a car component.
    CarSettings& SettingsToFill() { return m_Settings; }

    CarLiveState state;

    /// Raised by whoever sets the published properties of an `Other` car anew.
    Multicast<> carDataUpdatedAction;
    /// Raised by `CarDamageController`. On the player's own car only, as is each physics step of a touch that goes on;
    /// the end and the triggers are raised on every car.
    Multicast<const Contact&> onContactBegin;
    Multicast<const Contact&> onContactStay;
    Multicast<const Contact&> onContactEnd;
    Multicast<Collider&> onTriggerEnter;
    Multicast<Collider&> onTriggerExit;
    /// Raised by the HUD's police buttons (`GamePlayCarGroup`).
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
    bool IsMine() const { return m_Settings.carControl == CarControl::Mine; }
    bool IsInDesert() const;
    /// A drift is being scored.
    bool IsDrifting() const;
    /// Empty until a police car's lights have arrived.
    Ref<PoliceSiren> GetPoliceSiren() const;
    /// In the scene's table of ground materials. Null when it has none of the kind; not to be kept.
    GroundMaterial* AsphaltMaterial() const;
    GroundMaterial* DesertMaterial() const;

    /// For the template's builder: places the cameras by the car's dimensions and its camera target, in the settings.
    void ConfigureCameraProperties();

protected:
    void OnCreate() override;
    int ExecutionOrder() const override { return -1500; }

private:
    Component* FindPart(TypeId type) const;

    CarSettings m_Settings;
    Ref<RigidBody> m_Body;
    std::vector<std::pair<TypeId, Ref<Component>>> m_Parts;
};

}  // namespace NORV::Velkor
