/*
 * Two routines drive the display: WaitForCameras polls until there is a target and a non-empty
 * server list, then GenerateCameras loads the template, adds the markers and refreshes the objects
 * at the same pace. The index in the server's list ties everything together: marker i, list entry
 * i and an item whose itemIndex is i are the same camera. Items report blows and zone contacts
 * through callbacks, which become damage or repair requests. The outcome returns through
 * OnCameraHealthUpdated, and the awaited indexes hold the career activity back until then.
 */
#include "gameplay/speed_cameras/speed_game_play_camera_controller.h"

#include <cmath>

#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "gameplay/activity/data/game_play_activity.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/mission.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/speed_cameras/data/speed_camera_events.h"
#include "gameplay/speed_cameras/speed_game_play_camera_item.h"
#include "online/data/wanted_system_events.h"
#include "platform/base/log.h"
#include "platform/character/character_locomotion.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"
#include "world/data/minimap_items.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

namespace {

constexpr double PollSeconds = 0.5;
constexpr char SpeedCameraHitPoints[] = "SpeedCamera";

// Gives 0 when there is no network client.
uint8_t OwnActorId() {
    const auto client = NetworkClientController::Instance();
    return client ? client->GetNetworkDataHelper().GetActorIdFromBackendId(client->LocalPlayer().playerId) : 0;
}

// A contact may name any part of the car, so descent from the car's object is tested rather than
// identity.
bool IsGameplayCarOf(const ActorData& actors, const Ref<SceneObject>& object) {
    return actors.gameplayCar && object && object->IsChildOf(&actors.gameplayCar->Object());
}

}  // namespace

// For example, 5 m/s against a maximum of 40 is 12.5 and goes to 12, while 15 m/s is 37.5 and goes
// to 38.
uint8_t SpeedCameraDamage(float impactSpeed, float maxDamageSpeed) {
    // Written as a negation so that a NaN speed also ends here, before the rounding and the cast.
    if (!(impactSpeed > 0)) return 0;
    // With no usable maximum there is nothing to divide by, and any impact counts as a full blow.
    if (!(maxDamageSpeed > 0)) return SpeedCameraBufferElement::Intact;
    // nearbyint rounds as the floating-point environment says, which is to the even neighbour unless changed.
    const double share = std::nearbyint(double(impactSpeed) * 100.0 / maxDamageSpeed);
    // The clamp must come before the cast, since converting a double outside the range of uint8_t
    // is undefined. An impact at twice the maximum gives 200 and is cut to Intact.
    return static_cast<uint8_t>(std::clamp(share, 0.0, double(SpeedCameraBufferElement::Intact)));
}

// Markers are added under this id and health updates name them by it, so both sides must build it
// here.
std::string SpeedCameraItemId(int cameraIndex) {
    return "SpeedCamera_" + std::to_string(cameraIndex);
}

// Start and end

void SpeedGamePlayCameraController::OnCreate() {
    Asset<GameStateScriptableEvent>()->AddListener(this, &SpeedGamePlayCameraController::OnGameStateChanged);
    if (SpeedCameraNetworkControllerData* service = Service()) service->AddCallbacks(Ref<INetworkListener>(this));
}

void SpeedGamePlayCameraController::OnStart() {
    // The handle is kept so that a change to solo play can stop the polling.
    m_Waiting = StartRoutine(WaitForCameras());
}

void SpeedGamePlayCameraController::OnDestroy() {
    if (SpeedCameraNetworkControllerData* service = Service()) service->RemoveCallbacks(Ref<INetworkListener>(this));
    Asset<GameStateScriptableEvent>()->RemoveListener(this, &SpeedGamePlayCameraController::OnGameStateChanged);
    // The callbacks are emptied before the object is destroyed. Items test them before calling, so
    // a contact reported while the object goes away no longer reaches this controller.
    for (const Ref<SpeedGamePlayCameraItem>& item : m_CachedSpeedCameras) {
        if (!item) continue;
        item->onDrifterContact = {};
        item->onRepairZoneEntered = {};
        item->onRepairZoneLeft = {};
        item->Object().Destroy();
    }
    m_CachedSpeedCameras.clear();
    const Asset<MiniMapEventCollection> miniMap;
    for (const auto& marker : m_SpeedCameraMiniMapItems) miniMap->removeMiniMapItem.Raise({marker->itemId, false});
    m_SpeedCameraMiniMapItems.clear();
    if (m_CameraTemplate.IsValid()) m_CameraTemplate.Release();
    StopAllRoutines();
}

SpeedCameraNetworkControllerData* SpeedGamePlayCameraController::Service() const {
    const auto client = NetworkClientController::Instance();
    return client ? client->GetSpeedCameraNetworkControllerData() : nullptr;
}

// Null without a client or before the list has come. The pointer looks into the service's own
// list, so callers ask again after a wait instead of keeping it.
const SpeedGamePlayCameraController::Cameras* SpeedGamePlayCameraController::ServiceCameras() const {
    const SpeedCameraNetworkControllerData* service = Service();
    return service && service->SpeedCameraBufferElements() ? &*service->SpeedCameraBufferElements() : nullptr;
}

void SpeedGamePlayCameraController::OnGameStateChanged(GameState state) {
    if (state == GameState::Gameplay &&
        Asset<GameStateScriptableData>()->Value().gamePlayState != GamePlayState::Multiplayer) {
        m_Waiting.Stop();
        Object().SetActive(false);
        return;
    }
    // Runs on every state change except the one into solo gameplay, so the target follows a newly
    // made main camera. If there is none at the moment, the earlier target stays.
    if (const Ref<Camera> camera = Camera::Main()) m_TargetTransform = &camera->Object();
}

// Nothing is built from here, because the routines read the list from the service themselves.
void SpeedGamePlayCameraController::OnSpeedCameraDataReceived(const Cameras& cameras) {
    Log::Info("[SpeedGamePlayCameraController] Received {0} speed cameras", cameras.size());
}

// Showing the cameras near the player

Routine SpeedGamePlayCameraController::WaitForCameras() {
    while (true) {
        // The scene may already stand when this controller comes: then the main camera is the target already.
        if (!m_TargetTransform && Asset<GameStateScriptableData>()->Value().gameState == GameState::Gameplay) {
            if (const Ref<Camera> camera = Camera::Main()) m_TargetTransform = &camera->Object();
        }
        const Cameras* cameras = ServiceCameras();
        // An empty list counts as not ready: the markers are made once, from the list found after
        // this wait.
        if (m_TargetTransform && cameras && !cameras->empty()) break;
        co_await Seconds(PollSeconds);
    }
    StartRoutine(GenerateCameras());
}

Routine SpeedGamePlayCameraController::GenerateCameras() {
    const Cameras* cameras = ServiceCameras();
    if (!cameras) co_return;
    // Squared once so that the refresh can compare squared distances without a root: 200 m becomes
    // 40000. A later change of the range has no effect on the running loop.
    const float squaredRange = float(cameraGenerationRange) * float(cameraGenerationRange);

    m_CameraTemplate = Catalogue::LoadAsync<ObjectTemplate>(this, cameraObject);
    co_await Until([this] { return m_CameraTemplate.IsDone(); });
    if (!m_CameraTemplate.Succeeded()) {
        Log::Error("[SpeedGamePlayCameraController] The camera template {0} did not load", cameraObject.key);
        co_return;
    }
    // Must be known before the first item is made, because Create hooks the callbacks by career.
    m_Career = Asset<CareerData>()->GetActiveCareerType();

    const Asset<MiniMapEventCollection> miniMap;
    // Time has passed while the template loaded, so the list is fetched again.
    cameras = ServiceCameras();
    for (size_t i = 0; cameras && i < cameras->size(); ++i) {
        const auto marker = std::make_shared<MiniMapSpeedCameraItem>();
        marker->itemId = SpeedCameraItemId(int(i));
        marker->itemType = MiniMapItemType::SpeedCamera;
        marker->layerType = MiniMapLayerType::High;
        // No object shows the camera yet, so the marker starts on the fixed position from the
        // list.
        marker->itemData.bakedPosition = (*cameras)[i].position;
        miniMap->addMiniMapItem.Raise(marker);
        // Pushed in list order without gaps, which is what lets BakeMarker and SetMarkerTarget use
        // the camera's index directly.
        m_SpeedCameraMiniMapItems.push_back(marker);
    }
    while (true) {
        RefreshCameras(squaredRange);
        co_await Seconds(PollSeconds);
    }
}

void SpeedGamePlayCameraController::RefreshCameras(float squaredRange) {
    const Cameras* cameras = ServiceCameras();
    if (!cameras || !m_TargetTransform) return;
    const Vector3 target = m_TargetTransform->Position();
    for (size_t i = 0; i < cameras->size(); ++i) {
        const SpeedCameraBufferElement record = (*cameras)[i];
        const int index = int(i);
        // Measured from the position in the record, not from the object, which a car may have
        // pushed away. A camera exactly at the range counts as outside.
        if (SquaredLength(record.position - target) < squaredRange) {
            ShowCamera(index, record);
        } else if (const Ref<SpeedGamePlayCameraItem> shown = ItemShowing(index)) {
            shown->DisableCamera();
            // The object may next stand for another camera, so this camera's marker has to stop
            // following it.
            BakeMarker(index);
        }
    }
}

// The in-use test is essential: a pooled item keeps the index of the camera it last showed.
Ref<SpeedGamePlayCameraItem> SpeedGamePlayCameraController::ItemShowing(int cameraIndex) const {
    for (const Ref<SpeedGamePlayCameraItem>& item : m_CachedSpeedCameras) {
        if (item && item->isItemInUse && item->itemIndex == cameraIndex) return item;
    }
    return nullptr;
}

// Looks for an object in a fixed order: the one already showing this index, then a free one from
// the pool, then a new one. Taking a free one first could give one camera two objects.
void SpeedGamePlayCameraController::ShowCamera(int index, const SpeedCameraBufferElement& record) {
    if (const Ref<SpeedGamePlayCameraItem> shown = ItemShowing(index)) {
        // An active object is left alone, or each refresh would put a camera that was knocked
        // about back in its place.
        if (shown->Object().IsActiveSelf()) return;
        shown->Object().SetPosition(record.position);
        shown->Object().SetEulerAngles(record.eulerAngles);
        SetMarkerTarget(index, *shown);
        shown->SetData(index, record);
        shown->Object().SetActive(true);
        return;
    }
    for (const Ref<SpeedGamePlayCameraItem>& item : m_CachedSpeedCameras) {
        if (item && !item->isItemInUse) return Activate(*item, index, record);
    }
    if (const Ref<SpeedGamePlayCameraItem> made = Create(index, record)) m_CachedSpeedCameras.push_back(made);
}

void SpeedGamePlayCameraController::Activate(SpeedGamePlayCameraItem& item, int index,
                                             const SpeedCameraBufferElement& record) {
    // The item still holds its previous index here, so this lets go of that camera's marker if it
    // is still bound. For an item never used the index is -1 and nothing happens.
    BakeMarker(item.itemIndex);
    item.isItemInUse = true;
    // The pose comes before SetData, which remembers the object's pose as the camera's place.
    item.Object().SetPosition(record.position);
    item.Object().SetEulerAngles(record.eulerAngles);
    SetMarkerTarget(index, item);
    item.SetData(index, record);
    item.Object().SetActive(true);
}

Ref<SpeedGamePlayCameraItem> SpeedGamePlayCameraController::Create(int index, const SpeedCameraBufferElement& record) {
    const TemplatePtr camera = m_CameraTemplate.Result();
    if (!camera) return nullptr;
    const Ref<SceneObject> object = camera->Build({record.position, Euler(record.eulerAngles), &Object()});
    const Ref<SpeedGamePlayCameraItem> item = object ? object->GetComponent<SpeedGamePlayCameraItem>() : nullptr;
    if (!item) {
        Log::Error("[SpeedGamePlayCameraController] The camera template has no camera item");
        // A failed object is not pooled, and ShowCamera tries again at the next refresh, so
        // without this the useless objects would pile up.
        if (object) object->Destroy();
        return nullptr;
    }
    item->isItemInUse = true;
    SetMarkerTarget(index, *item);
    HookCallbacks(*item);
    object->SetActive(true);
    item->SetData(index, record);
    return item;
}

// Done once per object and kept through reuse, since the item passes its current index with each
// call. Only drifters get the contact callback and only police the zone callbacks; with no career,
// none is set.
void SpeedGamePlayCameraController::HookCallbacks(SpeedGamePlayCameraItem& item) {
    switch (m_Career) {
        case CareerType::Police:
            item.onRepairZoneEntered = {this, &SpeedGamePlayCameraController::OnRepairZoneEntered};
            item.onRepairZoneLeft = {this, &SpeedGamePlayCameraController::OnRepairZoneLeft};
            break;
        case CareerType::Drifter:
            item.onDrifterContact = {this, &SpeedGamePlayCameraController::OnDrifterContact};
            break;
        case CareerType::None:
            break;
    }
}

void SpeedGamePlayCameraController::BakeMarker(int index) {
    const Cameras* cameras = ServiceCameras();
    if (index < 0 || size_t(index) >= m_SpeedCameraMiniMapItems.size()) return;
    MiniMapSpeedCameraItem& marker = *m_SpeedCameraMiniMapItems[size_t(index)];
    // Without a target the marker is already baked. If the list is gone, the marker keeps its
    // target, as there is no position to fall back on.
    if (!marker.itemData.targetTransform || !cameras || size_t(index) >= cameras->size()) return;
    marker.itemData.bakedPosition = (*cameras)[size_t(index)].position;
    marker.itemData.targetTransform = nullptr;
}

void SpeedGamePlayCameraController::SetMarkerTarget(int index, const SpeedGamePlayCameraItem& item) {
    if (index < 0 || size_t(index) >= m_SpeedCameraMiniMapItems.size()) return;
    MiniMapSpeedCameraItem& marker = *m_SpeedCameraMiniMapItems[size_t(index)];
    // A target already set is not replaced, so a marker must be baked before it can follow another
    // object.
    if (!marker.itemData.targetTransform) marker.itemData.targetTransform = &item.Object();
}

// A drifter's blow

void SpeedGamePlayCameraController::OnDrifterContact(int index, const Contact& contact) {
    // One blow is in flight at a time. Contacts with this or any other camera are dropped until
    // the health update for the struck camera clears the flag.
    if (m_DamageApiCalled) return;
    const ActorData& actors = Asset<PlayerActorData>()->Value();
    // Contacts with anything but this player's own car are ignored.
    if (!IsGameplayCarOf(actors, contact.object)) return;
    const float maxDamageSpeed = Asset<CareerData>()->Value().gameCareerConfig.drifterCareer.maxDamageSpeed;
    const uint8_t damage = SpeedCameraDamage(Length(contact.relativeVelocity), maxDamageSpeed);
    SpeedCameraNetworkControllerData* service = Service();
    const Cameras* cameras = ServiceCameras();
    if (!service || !cameras || index < 0 || size_t(index) >= cameras->size()) return;

    // Noted before the request goes out, so that the answer finds them however soon it comes.
    m_DamageApiCalled = true;
    m_CurrentlyDamageCameraIndex = index;
    service->DamageCamera(uint8_t(index), damage);

    // Judged by the health that this game knows; the server's answer comes later.
    const uint8_t health = (*cameras)[size_t(index)].health;
    // Only a blow that should finish the camera goes further: at health 60, damage 59 stops here
    // and 60 passes.
    if (health == 0 || damage < health) return;
    Asset<GamePlayActivityEventCollection>()->OnSendActivityRpc.Raise(MakeSinglePlayerActivity(
        OwnActorId(), CareerType::Drifter, "ATV_Destroy_Cam", IconCollectionType::ActivityIconCameraBroken));
    // The activity message and the hit points go out at once; the career's activity waits on this
    // index.
    m_AwaitedBreakIndex = index;
    Asset<WantedSystemEventCollection>()->GainDrifterHitPoints.Raise(SpeedCameraHitPoints);
}

// A police repair

bool SpeedGamePlayCameraController::IsLocalPlayerCollider(const Collider& collider) const {
    const ActorData& actors = Asset<PlayerActorData>()->Value();
    if (actors.gameplayCharacter && collider.Object().IsChildOf(&actors.gameplayCharacter->Object())) return true;
    // On foot any collider of the character counts, but of the car only its main one.
    return actors.gameplayCar && actors.gameplayCar->mainCollider.Get() == &collider;
}

void SpeedGamePlayCameraController::OnRepairZoneEntered(int index, Collider& collider) {
    if (!IsLocalPlayerCollider(collider)) return;
    // Colliders destroyed inside the zone may never report leaving, and would keep it occupied.
    std::erase_if(m_InsideColliders, [](const Ref<Collider>& inside) { return !inside; });
    if (std::ranges::find(m_InsideColliders, Ref<Collider>(&collider)) != m_InsideColliders.end()) {
        return Log::Info("[SpeedGamePlayCameraController] {0} is already in the repair zone", collider.Object().Name());
    }
    m_InsideColliders.push_back(&collider);
    // A further collider, such as the character's beside the car's, joins the list without
    // starting the repair anew.
    if (m_IsHealCameraInProgress) return;
    m_CurrentlyHealingCameraIndex = index;
    Asset<StartHealSpeedCameraEvent>()->Raise({index, false, {this, &SpeedGamePlayCameraController::OnHealComplete}});
    m_IsHealCameraInProgress = true;
}

void SpeedGamePlayCameraController::OnRepairZoneLeft(int index, Collider& collider) {
    const auto inside = std::ranges::find(m_InsideColliders, Ref<Collider>(&collider));
    if (inside != m_InsideColliders.end()) m_InsideColliders.erase(inside);
    std::erase_if(m_InsideColliders, [](const Ref<Collider>& left) { return !left; });
    // The repair is cancelled only when the last collider has gone: with car and character both
    // inside, one may leave. Colliders that were never listed change nothing.
    if (!m_InsideColliders.empty() || !m_IsHealCameraInProgress) return;
    Asset<StartHealSpeedCameraEvent>()->Raise({index, true, {}});
    m_IsHealCameraInProgress = false;
    m_CurrentlyHealingCameraIndex = -1;
}

void SpeedGamePlayCameraController::OnHealComplete() {
    m_IsHealCameraInProgress = false;
    // Taking the index also clears it, so a completion that comes after a cancel finds -1 and does
    // nothing.
    const int index = std::exchange(m_CurrentlyHealingCameraIndex, -1);
    if (index < 0) return;
    SpeedCameraNetworkControllerData* service = Service();
    const Cameras* cameras = ServiceCameras();
    // The health is read again because the camera may have been mended while the timer ran.
    if (!service || !cameras || size_t(index) >= cameras->size() || (*cameras)[size_t(index)].health != 0) return;
    service->RepairCamera(uint8_t(index));
    Asset<GamePlayActivityEventCollection>()->OnSendActivityRpc.Raise(MakeSinglePlayerActivity(
        OwnActorId(), CareerType::Police, "ATV_Restore_Cam", IconCollectionType::ActivityIconCameraRepair));
    ReportMissionActions<FixBrokenCameraMissionAction>(1);
    m_AwaitedRepairIndex = index;
}

// What the server announces

void SpeedGamePlayCameraController::OnCameraHealthUpdated(uint8_t cameraIndex, uint8_t newHealth) {
    Log::Info("[SpeedGamePlayCameraController] Camera {0} health updated to {1}", cameraIndex, newHealth);
    // The service has written the new health into its list before it calls.
    if (const Ref<SpeedGamePlayCameraItem> shown = ItemShowing(cameraIndex)) {
        // The announcement carries health alone, so the record is completed with the object's
        // present pose.
        shown->UpdateData({newHealth, shown->Object().Position(), shown->Object().EulerAngles()});
    }
    // The next blow is let through from here. The awaited break is cleared whatever the new
    // health, so a camera that survived earns nothing later.
    if (m_Career == CareerType::Drifter && m_DamageApiCalled && m_CurrentlyDamageCameraIndex == cameraIndex) {
        m_DamageApiCalled = false;
        m_CurrentlyDamageCameraIndex = -1;
        // The answer to this game's blow.
        if (std::exchange(m_AwaitedBreakIndex, -1) == cameraIndex && newHealth == 0)
            Asset<CareerData>()->handleSpeedCamActivity.Invoke();
    }
    // Partial health leaves the wait in place; only a full repair ends it.
    if (m_Career == CareerType::Police && m_AwaitedRepairIndex == cameraIndex &&
        newHealth == SpeedCameraBufferElement::Intact) {
        m_AwaitedRepairIndex = -1;
        Asset<CareerData>()->handleSpeedCamActivity.Invoke();
    }
    // The marker is redrawn at the two ends of the health range, and also for cameras out of range
    // that no object shows.
    if (newHealth == SpeedCameraBufferElement::Intact || newHealth == 0)
        Asset<MiniMapEventCollection>()->updateSpeedCameraMiniMapItem.Raise(SpeedCameraItemId(cameraIndex));
}

}  // namespace NORV::Velkor
