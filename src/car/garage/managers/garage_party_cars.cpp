/*
 * Stands the party members' cars in the garage, one controller per member, and switches to the
 * camera that suits the number of places. Party updates and the invite view both lead to
 * GenerateCarsOnMembersUpdate, which drops the controllers of those who left and gives the others
 * their place and latest properties. Each controller reloads its car only if the member changed to
 * another one; otherwise it moves and redresses the car it has. The controllers are kept in the
 * party asset, keyed by user id. RestingPose also serves the single car of the showroom.
 */
#include "car/garage/managers/garage_party_cars.h"

#include "backend/data/backend_player.h"
#include "car/car_properties.h"
#include "car/car_utility.h"
#include "car/data/car_layers.h"
#include "car/garage/presentation/car_look.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/car_spawn_point_controller.h"
#include "online/data/user_custom_properties.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "social/data/party_service.h"

namespace NORV::Velkor {
namespace {

constexpr float FloorSearchDepth = 100;

// Builds the local player's entry from the player's own data, for the view in which the player
// stands alone.
OnlineUserModel LocalMember() {
    OnlineUserModel member = Asset<BackendPlayerScriptableData>()->GetOnlineUserModel();
    member.userCustomProperties = Asset<UserCustomPropertyData>()->GetUserCustomPropertiesData(PlayerStatus::Online);
    return member;
}

const std::string& LocalPlayerId() {
    return Asset<BackendPlayerScriptableData>()->BackendId();
}

}  // namespace

// Looks for the ground below the spot and lifts the car by the height that its tires and tuning
// call for: ground at 0.2 and a height of 0.5 put it at 0.7. If no ground lies within the search
// depth, the spot's own pose is used unchanged.
Pose RestingPose(const SceneObject& spot, const ObjectTemplate& car, const CarTireSettings& tires,
                 const CarTuneSettings& tune) {
    const auto floor =
        Physics::Raycast(spot.Position(), Axis::Down, FloorSearchDepth, {Layers::Mask({CarLayers::Ground})});
    if (!floor) return spot.WorldPose();

    // Filled in by the height calculation below, so it must not be used before that call.
    Quaternion pitch;
    const float height =
        CarUtility::GetCarYPosition(*car.Prototype().GetComponent<CarProperties>(), tires, tune, pitch);
    return {floor->point + Axis::Up * height, spot.Rotation() * pitch};
}

GaragePartyMemberCarController::GaragePartyMemberCarController(CarControl control, const OnlineUserModel& member)
    : m_CarControl(control), m_UserId(member.userId) {
    Log::Error("Init called for {}", member.playerName);
}

void GaragePartyMemberCarController::Update(Ref<SceneObject> place, const OnlineUserModel& member) {
    // No properties yet means that this is the member's first update. It has to be read before
    // they are replaced below.
    const bool isFirst = !m_UserCustomProperties;
    m_TargetPlaceInGarage = place;
    m_UserCustomProperties =
        std::make_shared<UserCustomProperties>(UserCustomProperties::GetCustomProperties(member.userCustomProperties));

    const Ref<CarConfiguration> configuration = Asset<CarContainer>()->GetCar(m_UserCustomProperties->carId);
    if (configuration == m_Configuration) {
        // The same car may still be loading. Nothing more is needed then, since Build reads the
        // place and properties stored above when the load completes.
        if (!m_CarProperties) return;
        const Pose pose = PoseAtPlace();
        m_CarProperties->Body()->SetPose(pose.position, pose.rotation);
        StartTask(this, Dress(true));
        return;
    }

    // The old car has to go before the configuration changes, because PoseAtPlace and Dress
    // combine the configuration with the car that is there.
    Clean();
    m_Configuration = configuration;
    if (!configuration) return Log::Error("{} drives a car that this game lacks.", member.playerName);
    m_CarAddressableHandle = Catalogue::LoadAsync<ObjectTemplate>(this, configuration->garageCarAssetReferenceRef);
    // The generated event marks the car as newly updated on a member's first car, and on every
    // change of the local player's own.
    m_CarAddressableHandle.OnCompleted({this, [this, isFirst] { Build(isFirst || m_CarControl == CarControl::Mine); }});
}

void GaragePartyMemberCarController::Clean() {
    m_CarAddressableHandle.Release();
    if (!m_CarProperties) return;
    m_CarProperties->Object().SetActive(false);
    std::exchange(m_CarProperties, {})->Object().Destroy();
}

// Needs a configuration and a finished load, because the resting height comes from the loaded
// template.
Pose GaragePartyMemberCarController::PoseAtPlace() const {
    const CarLook look(*m_Configuration, *m_UserCustomProperties);
    return RestingPose(*m_TargetPlaceInGarage, *m_CarAddressableHandle.Result(), look.Tires(), look.Tune());
}

void GaragePartyMemberCarController::Build(bool isNewlyUpdated) {
    // The place may have gone while the car was loading, for instance with its scene.
    if (!m_CarAddressableHandle.Succeeded() || !m_TargetPlaceInGarage) return;

    const Pose pose = PoseAtPlace();
    const Ref<SceneObject> car = m_CarAddressableHandle.Result()->Build({pose.position, pose.rotation});
    car->MoveToScene(m_TargetPlaceInGarage->GetScene());
    m_CarProperties = car->GetComponent<CarProperties>();
    // Who controls the car is settled before it is activated below, so its components find the
    // right value when they start.
    m_CarProperties->SettingsToFill().carControl = m_CarControl;
    StartTask(this, Dress(false));
    car->SetActive(true);
    Asset<PartyGarageCarGeneratedEvent>()->Raise({m_UserId, m_CarProperties, isNewlyUpdated});
}

Routine GaragePartyMemberCarController::Dress(bool isRefresh) {
    // Kept to recognise the car after the wait: Update may have removed or replaced it by then,
    // and the rest would dress the wrong one.
    const Ref<CarProperties> car = m_CarProperties;
    car->SettingsToFill().userCustomProperties = m_UserCustomProperties;
    co_await NextFrame();
    if (!car || car != m_CarProperties) co_return;

    // On a refresh, other players' cars are told to read the new properties. The local player's
    // own car is left out.
    if (isRefresh && !car->IsMine()) car->carDataUpdatedAction.Invoke();
    if (PoliceCarController::IsNeeded(*m_Configuration, m_UserCustomProperties->careerType)) {
        PoliceCarController::AddTo(*car);
    } else if (const auto police = car->GetComponent<PoliceCarController>()) {
        // A member may have left the police since the last update, so a controller from then is
        // taken off.
        police->Destroy();
    }
    // For a new car, Build raises this event itself, so it is raised here only for a refresh.
    if (isRefresh) Asset<PartyGarageCarGeneratedEvent>()->Raise({m_UserId, car, false});
}

GaragePartyCars::GaragePartyCars(std::map<int, Ref<SceneObject>> camerasByPlaces)
    : m_Cameras(std::move(camerasByPlaces)) {
    // Without a party service there is nothing to listen to, and the garage works without party
    // cars.
    if (!m_Party->Value()) return;
    m_Party->Value()->partyUpdateAction.Add(this, &GaragePartyCars::OnPartyUpdate);
    m_Party->Value()->partyLeftAction.Add(this, &GaragePartyCars::Close);
    Asset(Events::InviteToParty)->AddListener(this, &GaragePartyCars::OpenPartyView);
    Asset(Events::BackFromParty)->AddListener(this, &GaragePartyCars::BackPartyView);
}

GaragePartyCars::~GaragePartyCars() {
    // The controllers sit in the party asset, not in this object, so they would outlive it if they
    // were not cleared.
    m_Party->memberCarConfigs.clear();
}

void GaragePartyCars::OpenPartyView() {
    std::vector<OnlineUserModel>& members = m_Party->Value()->members;
    Log::Info("count is {0}", members.size());
    // A list with members in it is laid out by OnPartyUpdate, so only an empty one needs the local
    // player added.
    if (!members.empty()) return;

    members.push_back(LocalMember());
    // One place for the player and one free for an invitation.
    ToggleCameraRigCameras(2);
    GenerateCarsOnMembersUpdate();
}

void GaragePartyCars::BackPartyView() {
    PartyService& party = *m_Party->Value();
    // The player may have opened the view without joining a party. There is no party to leave
    // then, but the list and the cars still have to be cleared.
    if (party.IsInParty()) party.LeaveParty();
    party.members.clear();
    Close();
}

void GaragePartyCars::OnPartyUpdate() {
    const int count = static_cast<int>(m_Party->Value()->members.size());
    Log::Info("on party update count is {}", count);
    if (count == 0) {
        Log::Info("else block in on party update");
        return Close();
    }
    // One place stays free for an invitation, while the party has room.
    ToggleCameraRigCameras(m_Cameras.contains(count + 1) ? count + 1 : count);
    GenerateCarsOnMembersUpdate();
}

void GaragePartyCars::Close() {
    ToggleCameraRigCameras(0);
    m_Party->memberCarConfigs.clear();
}

void GaragePartyCars::ToggleCameraRigCameras(int places) {
    for (const auto& [count, camera] : m_Cameras) {
        if (camera) camera->SetActive(count == places);
    }
}

void GaragePartyCars::GenerateCarsOnMembersUpdate() {
    // A copy, so that changes to the party's list while cars are being updated do not disturb the
    // loops below.
    const std::vector<OnlineUserModel> members = m_Party->Value()->members;
    const int count = static_cast<int>(members.size());
    Log::Info("count is {0}", count);
    // The layout is chosen like the camera, with one spare place if such a layout exists. If the
    // largest has 4 places, 3 members get that one and so do 4. Without a spawn point or a fitting
    // layout the cars stay as they are.
    const auto spots = Scenes::FindFirst<CarSpawnPointController>();
    const auto* layout =
        spots ? spots->partyCarsTransforms.Find(spots->partyCarsTransforms.contains(count + 1) ? count + 1 : count)
              : nullptr;
    if (!layout) return;

    auto& cars = m_Party->memberCarConfigs;
    for (const std::string& userId : cars.Keys()) {
        if (std::ranges::count(members, userId, &OnlineUserModel::userId) == 0) cars.erase(userId);
    }
    for (size_t i = 0; i < std::min(members.size(), layout->size()); ++i) {
        const OnlineUserModel& member = members[i];
        Log::Info(member.userId);
        // Looked up by user id and not by position, so a member who moves to another place keeps
        // the controller and the loaded car.
        auto& car = cars[member.userId];
        const CarControl control = member.userId == LocalPlayerId() ? CarControl::Mine : CarControl::Other;
        if (!car) car = std::make_shared<GaragePartyMemberCarController>(control, member);
        car->Update((*layout)[i], member);
    }
    Asset(Events::RemainingPartySlot)->Raise(static_cast<int>(layout->size()));
}

void GaragePartyCars::RefreshLocalMember() {
    // Applies only while the player stands in the party view without a party. It brings the entry
    // made by OpenPartyView up to date after another car has been selected.
    if (!m_Party->memberCarConfigs.contains(LocalPlayerId()) || m_Party->Value()->IsInParty()) return;

    std::vector<OnlineUserModel>& members = m_Party->Value()->members;
    const auto local = std::ranges::find(members, LocalPlayerId(), &OnlineUserModel::userId);
    if (local == members.end()) return;
    // Only the custom properties, which name the car, are replaced; the rest of the entry stays.
    local->userCustomProperties = LocalMember().userCustomProperties;
    GenerateCarsOnMembersUpdate();
}

}  // namespace NORV::Velkor
