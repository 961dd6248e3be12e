#pragma once

#include "gameplay/career/data/career_type.h"
#include "online/data/network_player_ui_events.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/catalogue.h"
#include "platform/tween/tween.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Image;
class Sprite;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class NetworkPlayerInfoUiItem;
class ChallengeTargetUiItem;
class SpeedCameraUiItem;
struct ChallengeVfxTargetCreatedArgs;
struct GameplayChallengeCompleteArgs;
class SpeedGamePlayCameraItem;
struct StartHealSpeedCameraArgs;

/// What online play lays over the HUD: the round trip to the game server, the name tags over the other players, and
/// the flash of a police hit.
class MultiplayerGamePlayView final : public VelkorBaseView {
public:
    /// Hidden; each tag is a copy of it under `playerUiItemParent`.
    Ref<SceneObject> playerInfoUiItem;
    Ref<SceneObject> playerUiItemParent;
    Ref<Image> damageEffectImage;
    Color drifterDamageColor = Colors::Red;
    Color policeDamageColor = Colors::Blue;
    Ref<Text> pingText;
    /// Hidden; each speed camera's marker is a copy of it under `speedCamParent`.
    Ref<SceneObject> speedCameraUiItem;
    Ref<SceneObject> speedCamParent;
    /// Hidden; the marker of a running challenge's target is a copy of it under `challengeUiItemParent`.
    Ref<SceneObject> challengeTargetUiItem;
    Ref<SceneObject> challengeUiItemParent;

    /// Gives each caller of one career the same loaded icon; a career without one gets no call.
    void GetCareerIcons(CareerType career, Action<std::shared_ptr<Sprite>> callback);
    /// The list of the game's players: with the room's controls on the game servers.
    void OnInGamePlayers();
    /// Empty when the player has no tag.
    Ref<NetworkPlayerInfoUiItem> FindPlayerTag(const std::string& playerId) const;
    size_t PlayerTagCount() const { return m_PlayerInfoUiItems.size(); }
    /// The speed-camera markers made so far; they go only with the view.
    const std::vector<Ref<SpeedCameraUiItem>>& SpeedCameraUiItems() const { return m_CachedSpeedCameraUiItems; }
    /// Empty while no challenge target is marked.
    Ref<ChallengeTargetUiItem> ChallengeTargetPoint() const { return m_ChallengeTargetPoint; }

protected:
    void OnViewCreate() override;

private:
    void OnDestroy() override;
    void OnFrame() override;

    void UpdateNetworkPlayerUiItemEvent(const UpdateNetworkPlayerUiItemEventArg& record);
    void HitDataUpdatedAction();
    void RemoveFromHitDataAction(uint8_t actorId);
    void DisableDamageCounterUI();
    void OnShowPoliceHitToDrifterEffect();
    void PlayDamageEffect();
    void ShowPing();
    void OnUpdateSpeedCameraItem(const Ref<SpeedGamePlayCameraItem>& camera);
    void OnHealSpeedCamera(const StartHealSpeedCameraArgs& request);
    void OnChallengeVfxTargetCreated(const ChallengeVfxTargetCreatedArgs& target);
    void OnChallengeResult(const GameplayChallengeCompleteArgs& result);

    OrderedMap<std::string, Ref<NetworkPlayerInfoUiItem>> m_PlayerInfoUiItems;
    std::vector<Ref<SpeedCameraUiItem>> m_CachedSpeedCameraUiItems;
    Ref<ChallengeTargetUiItem> m_ChallengeTargetPoint;
    std::map<CareerType, AssetHandle<Sprite>> m_CareerIconSprites;
    CareerType m_CareerAtCreation = CareerType::None;
    Tween m_DamageEffect;
    int m_ShownPing = -1;
};

}  // namespace NORV::Velkor
