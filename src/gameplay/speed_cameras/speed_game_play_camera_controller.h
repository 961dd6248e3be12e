#pragma once
/// The speed cameras of online career play. The game server keeps the list of cameras and their health; this
/// component shows the cameras within `cameraGenerationRange` of the main camera as SpeedGamePlayCameraItems, reusing
/// the objects of cameras that went out of range, and keeps one minimap marker for every camera of the list.
///
/// A drifter's car that hits an intact camera damages it in proportion to the impact speed; the hit that destroys it
/// earns the drifter wanted hit points and the speed-camera activity. A police player who stands in a broken camera's
/// repair zone starts the repair on the camera's HUD marker, and when that completes asks the server to mend it. The
/// server announces every change of health to everybody, and decides whether a request counts.
///
/// It stands in the game-server controller scene; in solo play it switches itself off.

#include <memory>
#include <vector>

#include "core/base/velkor_behaviour.h"
#include "core/data/game_state.h"
#include "gameplay/career/data/career_type.h"
#include "platform/scene/catalogue.h"
#include "realtime/data/callbacks.h"

namespace NORV {
class Collider;
struct Contact;
}  // namespace NORV

namespace NORV::RealtimeMultiplayer {
class SpeedCameraNetworkControllerData;
}

namespace NORV::Velkor {

class MiniMapSpeedCameraItem;
class SpeedGamePlayCameraItem;

/// The damage of a blow at that relative speed, in m/s: a share of `maxDamageSpeed` in whole points of 0..100, a half
/// going to the even neighbour.
uint8_t SpeedCameraDamage(float impactSpeed, float maxDamageSpeed);
/// "SpeedCamera_" and the camera's index.
std::string SpeedCameraItemId(int cameraIndex);

class SpeedGamePlayCameraController final : public VelkorBehaviour, public RealtimeMultiplayer::ISpeedCameraCallbacks {
public:
    using Cameras = std::vector<RealtimeMultiplayer::SpeedCameraBufferElement>;

    /// Metres from the main camera within which cameras are shown.
    int cameraGenerationRange = 200;
    /// The template of one camera; its root carries a SpeedGamePlayCameraItem.
    AssetReference cameraObject;

    void OnSpeedCameraDataReceived(const Cameras& cameras) override;
    void OnCameraHealthUpdated(uint8_t cameraIndex, uint8_t newHealth) override;

    /// Every camera object made, shown or waiting.
    const std::vector<Ref<SpeedGamePlayCameraItem>>& CachedSpeedCameras() const { return m_CachedSpeedCameras; }
    /// The object that shows that index, if one does.
    Ref<SpeedGamePlayCameraItem> ItemShowing(int cameraIndex) const;
    const std::vector<std::shared_ptr<MiniMapSpeedCameraItem>>& SpeedCameraMiniMapItems() const {
        return m_SpeedCameraMiniMapItems;
    }
    bool IsHealCameraInProgress() const { return m_IsHealCameraInProgress; }
    int CurrentlyHealingCameraIndex() const { return m_CurrentlyHealingCameraIndex; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    RealtimeMultiplayer::SpeedCameraNetworkControllerData* Service() const;
    const Cameras* ServiceCameras() const;
    void OnGameStateChanged(GameState state);

    Routine WaitForCameras();
    Routine GenerateCameras();
    void RefreshCameras(float squaredRange);
    void ShowCamera(int index, const RealtimeMultiplayer::SpeedCameraBufferElement& record);
    void Activate(SpeedGamePlayCameraItem& item, int index,
                  const RealtimeMultiplayer::SpeedCameraBufferElement& record);
    Ref<SpeedGamePlayCameraItem> Create(int index, const RealtimeMultiplayer::SpeedCameraBufferElement& record);
    void HookCallbacks(SpeedGamePlayCameraItem& item);
    /// The marker of that index goes back to the camera's own position.
    void BakeMarker(int index);
    void SetMarkerTarget(int index, const SpeedGamePlayCameraItem& item);

    void OnDrifterContact(int index, const Contact& contact);
    void OnRepairZoneEntered(int index, Collider& collider);
    void OnRepairZoneLeft(int index, Collider& collider);
    void OnHealComplete();
    bool IsLocalPlayerCollider(const Collider& collider) const;

    Ref<SceneObject> m_TargetTransform;
    AssetHandle<ObjectTemplate> m_CameraTemplate;
    std::vector<Ref<SpeedGamePlayCameraItem>> m_CachedSpeedCameras;
    std::vector<std::shared_ptr<MiniMapSpeedCameraItem>> m_SpeedCameraMiniMapItems;
    RoutineHandle m_Waiting;
    CareerType m_Career = CareerType::None;

    bool m_IsHealCameraInProgress = false;
    int m_CurrentlyHealingCameraIndex = -1;
    std::vector<Ref<Collider>> m_InsideColliders;

    bool m_DamageApiCalled = false;
    int m_CurrentlyDamageCameraIndex = -1;
    /// The camera that this game's report breaks or mends, until the server says so: the experience is asked for only
    /// once the server has seen it.
    int m_AwaitedBreakIndex = -1;
    int m_AwaitedRepairIndex = -1;
};

}  // namespace NORV::Velkor
