/*
 * Turns the events of online play into name tags, speed-camera markers, a challenge marker, a ping
 * readout and a damage flash. OnViewCreate subscribes to the events and already needs the image,
 * text and templates that BuildMultiplayerGamePlayView fills in; OnDestroy undoes the
 * subscriptions and releases what was loaded. Tags are keyed by player id, while hit data speaks
 * of actor ids, so the hit handlers search the tags for the matching actor. In career play a tag
 * gets its icons back through GetCareerIcons, whose cache belongs to this view.
 */
#include "ui/screens/hud/multiplayer/multiplayer_game_play_view.h"

#include "core/data/game_state.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/challenge_events.h"
#include "gameplay/speed_cameras/data/speed_camera_events.h"
#include "gameplay/speed_cameras/speed_game_play_camera_item.h"
#include "online/data/wanted_system_events.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/room_service_client.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "realtime/client/network_client_controller.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/screens/hud/markers/challenge_target_ui_item.h"
#include "ui/screens/hud/markers/speed_camera_ui_item.h"
#include "ui/screens/hud/multiplayer/network_player_info_ui_item.h"
#include "ui/screens/hud/players/players_views.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

namespace {

// The flash starts at this alpha and fades to 0, so the scene stays visible through it.
constexpr float DamageFlashAlpha = 0.35f;
constexpr float DamageFlashSeconds = 0.45f;
/// Longer than a live link is ever silent: the server's stream comes many times a second, and the link asks for an
/// answer twice a second when nothing else goes.
constexpr double DarkLinkSeconds = 1;

/// What the readout shows, in milliseconds. While a link is dark its round trip stays what it last measured, so it
/// counts the time since the server last answered instead, as a ping that gets no answer would, in the tenths of a
/// second to which the link knows it.
int PingOf(int roundTripMilliseconds, double silentSeconds) {
    // With a last round trip of 80 ms, a silence of 0.9 s still shows 80, while 1.27 s counts 12
    // whole tenths and shows 1200. The larger value wins, so a link last measured at 1500 does not
    // seem to improve when it goes dark.
    if (silentSeconds <= DarkLinkSeconds) return roundTripMilliseconds;
    return std::max(roundTripMilliseconds, static_cast<int>(silentSeconds * 10) * 100);
}

bool IsCareerMode() {
    return Asset<GameStateScriptableData>()->Value().gamePlayMode == GamePlayMode::CareerMode;
}

PlayerCareerProgression& Progression() {
    return Asset<CareerData>()->Progression();
}

}  // namespace

// The career is read once here and decides both the flash colour and the extra listeners. A career
// other than police or drifter gets neither, and the image keeps the colour that the layout gave
// it.
void MultiplayerGamePlayView::OnViewCreate() {
    Asset<Velkor::UpdateNetworkPlayerUiItemEvent>()->AddListener(
        this, &MultiplayerGamePlayView::UpdateNetworkPlayerUiItemEvent);
    Asset<OnUpdateSpeedCameraItemEvent>()->AddListener(this, &MultiplayerGamePlayView::OnUpdateSpeedCameraItem);
    Asset<VfxTargetPointCreatedEvent>()->AddListener(this, &MultiplayerGamePlayView::OnChallengeVfxTargetCreated);
    Asset<GamePlayChallengeCompleteEvent>()->AddListener(this, &MultiplayerGamePlayView::OnChallengeResult);
    PlayerCareerProgression& progression = Progression();
    progression.updateInHitDataAction.Add(this, &MultiplayerGamePlayView::HitDataUpdatedAction);
    progression.removeInHitDataAction.Add(this, &MultiplayerGamePlayView::RemoveFromHitDataAction);
    progression.disableDamageCounterUI.Add(this, &MultiplayerGamePlayView::DisableDamageCounterUI);

    m_CareerAtCreation = Asset<CareerData>()->GetActiveCareerType();
    if (m_CareerAtCreation == CareerType::Police) {
        Asset<StartHealSpeedCameraEvent>()->AddListener(this, &MultiplayerGamePlayView::OnHealSpeedCamera);
        // Only the hue matters here. PlayDamageEffect reads the colour back from the image and
        // replaces its alpha, so the image stays invisible until the first flash.
        damageEffectImage->SetColor(policeDamageColor.WithAlpha(0));
        Asset<WantedSystemEventCollection>()->OnShowPoliceHitToDrifterEffect.AddListener(
            this, &MultiplayerGamePlayView::OnShowPoliceHitToDrifterEffect);
    } else if (m_CareerAtCreation == CareerType::Drifter) {
        damageEffectImage->SetColor(drifterDamageColor.WithAlpha(0));
    }
    // Fills the readout at once, rather than leaving the text as the layout made it until the
    // first OnFrame.
    ShowPing();
}

void MultiplayerGamePlayView::OnDestroy() {
    Asset<Velkor::UpdateNetworkPlayerUiItemEvent>()->RemoveListener(
        this, &MultiplayerGamePlayView::UpdateNetworkPlayerUiItemEvent);
    Asset<OnUpdateSpeedCameraItemEvent>()->RemoveListener(this, &MultiplayerGamePlayView::OnUpdateSpeedCameraItem);
    Asset<StartHealSpeedCameraEvent>()->RemoveListener(this, &MultiplayerGamePlayView::OnHealSpeedCamera);
    Asset<VfxTargetPointCreatedEvent>()->RemoveListener(this, &MultiplayerGamePlayView::OnChallengeVfxTargetCreated);
    Asset<GamePlayChallengeCompleteEvent>()->RemoveListener(this, &MultiplayerGamePlayView::OnChallengeResult);
    // A marker can be gone already, so each reference is tested before its object is destroyed.
    for (const Ref<SpeedCameraUiItem>& marker : m_CachedSpeedCameraUiItems) {
        if (marker) marker->Object().Destroy();
    }
    m_CachedSpeedCameraUiItems.clear();
    PlayerCareerProgression& progression = Progression();
    progression.updateInHitDataAction.RemoveAll(this);
    progression.removeInHitDataAction.RemoveAll(this);
    progression.disableDamageCounterUI.RemoveAll(this);
    if (Asset<CareerData>()->GetActiveCareerType() == CareerType::Police) {
        Asset<WantedSystemEventCollection>()->OnShowPoliceHitToDrifterEffect.RemoveListener(
            this, &MultiplayerGamePlayView::OnShowPoliceHitToDrifterEffect);
    }
    // The map holds the handle of every icon load that is running or has succeeded, which keeps
    // them for as long as the view lives. A failed load has already erased its own entry.
    for (auto& [career, load] : m_CareerIconSprites) {
        if (load.IsValid()) load.Release();
    }
    m_CareerIconSprites.clear();
    VelkorBaseView::OnDestroy();
}

void MultiplayerGamePlayView::OnFrame() {
    ShowPing();
}

// Runs every frame, but touches the text only when the number changes. The shown value starts at
// -1, which no healthy readout gives, so even a first ping of 0 is written.
void MultiplayerGamePlayView::ShowPing() {
    // A room of the room service has no game server's client: its own connection is the one that plays.
    const auto client = NetworkClientController::Instance();
    const RoomServiceClient& rooms = Asset<RelayNetworkService>()->Client();
    // A client that exists but is not connected to a game server does not count: the room's
    // connection is tried next, and with neither the readout shows 0.
    const bool isOnGameServer = client && client->GetClientState() == ClientState::ConnectedToGameServer;
    const int ping = isOnGameServer   ? PingOf(client->RTT(), client->World().SilentSeconds())
                     : rooms.InRoom() ? PingOf(rooms.RoundTripMilliseconds(), rooms.SilentSeconds())
                                      : 0;
    if (ping == m_ShownPing) return;
    m_ShownPing = ping;
    pingText->SetText(LocalizedDynamic("Multiplayer Ping", ping));
}

void MultiplayerGamePlayView::OnInGamePlayers() {
    if (IsCareerMode()) return ContextUIManager()->ShowView<GameServerInGamePlayerView>();
    ContextUIManager()->ShowView<InGamePlayersView>();
}

Ref<NetworkPlayerInfoUiItem> MultiplayerGamePlayView::FindPlayerTag(const std::string& playerId) const {
    const auto found = m_PlayerInfoUiItems.find(playerId);
    return found == m_PlayerInfoUiItems.end() ? nullptr : found->second;
}

// Adds, updates or removes the tag of one player. A tag that has become a car's tag stays one
// until it is removed: later records of either kind leave it as it is. Career play uses only the
// character data of a record.
void MultiplayerGamePlayView::UpdateNetworkPlayerUiItemEvent(const UpdateNetworkPlayerUiItemEventArg& record) {
    if (!record.addItem) {
        const auto found = m_PlayerInfoUiItems.find(record.playerId);
        // Removing a player who has no tag does nothing, so a repeated removal is harmless.
        if (found == m_PlayerInfoUiItems.end()) return;
        if (found->second) found->second->Object().Destroy();
        m_PlayerInfoUiItems.erase(found);
        return;
    }
    Ref<NetworkPlayerInfoUiItem> tag = FindPlayerTag(record.playerId);
    // An entry whose tag no longer exists counts as no tag, and the new copy takes its place under
    // the same key. The copy is stored before Init, so a record that carries no usable data still
    // leaves a tag to be filled by a later one.
    if (!tag) {
        const Ref<SceneObject> copy = Copy(*playerInfoUiItem, Placement(playerUiItemParent));
        tag = copy ? copy->GetComponent<NetworkPlayerInfoUiItem>() : nullptr;
        if (tag) m_PlayerInfoUiItems[record.playerId] = tag;
    }
    if (!tag) return Log::Error("Could not find network player info ui item!");

    const bool isCareerMode = IsCareerMode();
    // Outside career play a character's tag may turn into a car's tag here, since car data is
    // looked at first.
    if (record.carUiItemData && !tag->IsCarUiItem() && !isCareerMode) {
        return tag->Init(record.playerId, *record.carUiItemData);
    }
    if (!record.characterUiItemData || tag->IsCarUiItem()) return;
    if (!isCareerMode) return tag->Init(record.playerId, *record.characterUiItemData);
    const auto client = NetworkClientController::Instance();
    // Init takes the players by reference, so the empty list used without a client has to outlive
    // the expression; being static, it does.
    static const NetworkPlayers Nobody;
    tag->Init(record.playerId, record, client ? client->GetNetworkDataHelper().networkPlayers : Nobody,
              [this](CareerType career, Action<std::shared_ptr<Sprite>> callback) {
                  GetCareerIcons(career, std::move(callback));
              });
}

// Each camera has one marker, found by the identity of the camera object. A repeated event updates
// that marker and shows it again if it was hidden, instead of laying a second one over it.
void MultiplayerGamePlayView::OnUpdateSpeedCameraItem(const Ref<SpeedGamePlayCameraItem>& camera) {
    if (!camera) return;
    for (const Ref<SpeedCameraUiItem>& marker : m_CachedSpeedCameraUiItems) {
        if (!marker || marker->SpeedGamePlayCameraItem() != camera) continue;
        marker->SeCameraItem(*camera);
        marker->Object().SetActive(true);
        return;
    }
    const Ref<SceneObject> copy = Copy(*speedCameraUiItem, Placement(speedCamParent));
    const Ref<SpeedCameraUiItem> marker = copy ? copy->GetComponent<SpeedCameraUiItem>() : nullptr;
    if (!marker) return Log::Error("Could not make a speed camera marker");
    marker->SeCameraItem(*camera);
    // The template is hidden and so is its copy, so the marker is shown only after it has its
    // camera.
    copy->SetActive(true);
    m_CachedSpeedCameraUiItems.push_back(marker);
}

// The request names a camera by index, not by object. The first marker with that index takes over
// the request and its completion callback; if none matches, the request is dropped and nothing
// here calls the callback.
void MultiplayerGamePlayView::OnHealSpeedCamera(const StartHealSpeedCameraArgs& request) {
    for (const Ref<SpeedCameraUiItem>& marker : m_CachedSpeedCameraUiItems) {
        const Ref<SpeedGamePlayCameraItem> camera = marker ? marker->SpeedGamePlayCameraItem() : nullptr;
        if (camera && camera->itemIndex == request.itemIndex)
            return marker->StartCameraHealHealth(request.isCancel, request.onHealSpeedComplete);
    }
}

void MultiplayerGamePlayView::OnChallengeVfxTargetCreated(const ChallengeVfxTargetCreatedArgs& target) {
    // One target at a time: a new one replaces a marker that is left over.
    if (m_ChallengeTargetPoint) m_ChallengeTargetPoint->Object().Destroy();
    const Ref<SceneObject> copy = Copy(*challengeTargetUiItem, Placement(challengeUiItemParent));
    m_ChallengeTargetPoint = copy ? copy->GetComponent<ChallengeTargetUiItem>() : nullptr;
    if (!m_ChallengeTargetPoint) return Log::Error("Could not make the challenge target marker");
    m_ChallengeTargetPoint->Init(target);
    // Shown after Init, so the marker does not appear before it has its target.
    copy->SetActive(true);
}

// The result itself is ignored: however the challenge ended, its marker goes. Clearing the
// reference lets ChallengeTargetPoint report that nothing is marked.
void MultiplayerGamePlayView::OnChallengeResult(const GameplayChallengeCompleteArgs&) {
    if (m_ChallengeTargetPoint) m_ChallengeTargetPoint->Object().Destroy();
    m_ChallengeTargetPoint = nullptr;
}

// Flashes once for the whole update, however many players it lists, then writes each player's hits
// to the tag with the same actor id. Hits of an actor without a tag are skipped, and an empty list
// gives an error and no flash.
void MultiplayerGamePlayView::HitDataUpdatedAction() {
    const auto& hits = Progression().hitData;
    if (hits.empty()) return Log::Error("No hit data available.");
    PlayDamageEffect();
    for (const auto& [actorId, hit] : hits) {
        for (const auto& [playerId, tag] : m_PlayerInfoUiItems) {
            if (tag && tag->CurrentActorId() == actorId) {
                tag->SetDamageInfoItem(hit);
                break;
            }
        }
    }
}

// Hides the counter on the first tag with this actor id and stops there; an actor without a tag is
// ignored.
void MultiplayerGamePlayView::RemoveFromHitDataAction(uint8_t actorId) {
    for (const auto& [playerId, tag] : m_PlayerInfoUiItems) {
        if (tag && tag->CurrentActorId() == actorId) return tag->DisableDamageInfoItem();
    }
}

void MultiplayerGamePlayView::DisableDamageCounterUI() {
    for (const auto& [playerId, tag] : m_PlayerInfoUiItems) {
        if (tag) tag->DisableDamageInfoItem();
    }
}

void MultiplayerGamePlayView::OnShowPoliceHitToDrifterEffect() {
    PlayDamageEffect();
}

// Hits may come faster than the flash fades. The running fade is stopped first, as two fades
// writing the same alpha would flicker, and the new one starts again from full strength.
void MultiplayerGamePlayView::PlayDamageEffect() {
    m_DamageEffect.Kill();
    // May be read in the middle of a fade, which does no harm: only its hue is used, as each step
    // sets its own alpha.
    const Color color = damageEffectImage->GetColor();
    m_DamageEffect = Tweens::Value(this, DamageFlashAlpha, 0.0f, DamageFlashSeconds, [this, color](float alpha) {
                         damageEffectImage->SetColor(color.WithAlpha(alpha));
                     }).SetEase(Ease::OutQuad);
}

// A career is loaded once. The first caller starts the load, callers who come while it runs wait
// on the same handle, and later ones get the sprite within the call itself. The callback may
// therefore run before this returns, much later, or not at all if the load fails.
void MultiplayerGamePlayView::GetCareerIcons(CareerType career, Action<std::shared_ptr<Sprite>> callback) {
    const auto cached = m_CareerIconSprites.find(career);
    if (cached != m_CareerIconSprites.end()) {
        if (cached->second.IsDone() && cached->second.Succeeded()) {
            Log::Info("Career icon already loaded, using cached version.");
            if (callback) callback(cached->second.Result());
        } else if (callback) {
            cached->second.OnCompleted({this, [callback](const AssetHandle<Sprite>& load) {
                                            if (load.Succeeded()) callback(load.Result());
                                        }});
        }
        return;
    }
    const auto& icons = Asset<CareerData>()->Value().careerIcons;
    const auto reference = icons.find(career);
    // Nothing is stored for a career without an icon, so each call for it ends here.
    if (reference == icons.end()) return;
    AssetHandle<Sprite> load = Catalogue::LoadAsync<Sprite>(this, reference->second);
    // Stored before the completion is attached, so that a failure finds the entry it has to erase.
    m_CareerIconSprites[career] = load;
    load.OnCompleted({this, [this, career, callback](const AssetHandle<Sprite>& done) {
                          if (!done.Succeeded()) {
                              Log::Error("Failed to load career icon");
                              // Without this the failed handle would answer every later request;
                              // erasing it lets the next caller load again.
                              m_CareerIconSprites.erase(career);
                              return;
                          }
                          if (callback) callback(done.Result());
                      }});
}

}  // namespace NORV::Velkor
