#pragma once
/// The cars of the party's members, side by side in the garage.

#include "backend/data/player_tag_data.h"
#include "car/garage/data/car_events.h"

namespace NORV::Velkor {

class PartyService;
class PartyServiceData;
struct UserCustomProperties;

/// Where a car of that template rests on its wheels on the floor below a spot; the spot itself above empty space.
Pose RestingPose(const SceneObject& spot, const ObjectTemplate& car, const CarTireSettings& tires,
                 const CarTuneSettings& tune);

/// Loads, places and refreshes one member's car, and takes it away when it is destroyed.
class GaragePartyMemberCarController : public Owner {
public:
    GaragePartyMemberCarController(CarControl control, const OnlineUserModel& member);
    ~GaragePartyMemberCarController() { Clean(); }

    /// Another car is loaded anew; the same one is moved and dressed again.
    void Update(Ref<SceneObject> place, const OnlineUserModel& member);
    Ref<CarProperties> GetCarProperties() const { return m_CarProperties; }

private:
    void Clean();
    Pose PoseAtPlace() const;
    void Build(bool isNewlyUpdated);
    Routine Dress(bool isRefresh);

    CarControl m_CarControl;
    std::string m_UserId;
    Ref<SceneObject> m_TargetPlaceInGarage;
    std::shared_ptr<const UserCustomProperties> m_UserCustomProperties;
    Ref<CarConfiguration> m_Configuration;
    TemplateHandle m_CarAddressableHandle;
    Ref<CarProperties> m_CarProperties;
};

/// Follows the party service and the party screen, for the garage car manager.
class GaragePartyCars : public Owner {
public:
    explicit GaragePartyCars(std::map<int, Ref<SceneObject>> camerasByPlaces);
    ~GaragePartyCars();

    /// After the player, alone on the party screen, has chosen another car.
    void RefreshLocalMember();

private:
    void OpenPartyView();
    void BackPartyView();
    void OnPartyUpdate();
    void Close();
    void ToggleCameraRigCameras(int places);
    void GenerateCarsOnMembersUpdate();

    Asset<PartyServiceData> m_Party;
    std::map<int, Ref<SceneObject>> m_Cameras;
};

}  // namespace NORV::Velkor
