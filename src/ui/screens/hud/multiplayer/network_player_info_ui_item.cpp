/*
 * Keeps one player's name tag in place over a car or character and fills it with name, decoration,
 * career icon and counters. One of the Init overloads chooses what the tag follows; then
 * OnLateFrame works out distance and visibility, and Follow runs SnapItemWithCarJob to move, scale
 * and fade the tag. Position and alpha are read back from the tag each frame, so the motion builds
 * on the previous frame. The career overload also stores an icon source, without which the icon
 * steps do nothing. Icon loads, the wait for a police car and the decoration finish later, so they
 * can arrive after the tag is already shown.
 */
#include "ui/screens/hud/multiplayer/network_player_info_ui_item.h"

#include "backend/data/player_tag_data.h"
#include "car/car_properties.h"
#include "gameplay/career/data/career_badge_data.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "online/car/car_network_view.h"
#include "online/car/game_server_network_car.h"
#include "online/data/online_player_data.h"
#include "online/data/user_custom_properties.h"
#include "online/data/wanted_system_events.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "platform/base/text_format.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/window.h"
#include "realtime/client/network_client_controller.h"
#include "social/data/chat_cosmetics.h"
#include "ui/framework/widgets/shown_player_name.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

namespace {

// In degrees to either side of the camera's forward direction.
constexpr float ViewHalfAngle = 60;
/// Closer than this, in metres, a career tag shows the rank badge.
constexpr float BadgeDistance = 10;
// The length of each half of a swap: fading out and in again takes half a second together.
constexpr float IconFadeSeconds = 0.25f;
// A car tag's particles start above this alpha and stop below it; at exactly this value they stay
// as they are.
constexpr float ParticlesAlpha = 0.9f;
// The mark shows from this number of stars upward.
constexpr int WantedStarsForMark = 3;
/// Metres between a car's roof and the tag of a player who sits in it.
constexpr float RoofClearance = 0.2f;

/// Reads a value that another player published; what cannot be read counts as absent.
std::optional<PlayerTagData> ReadTagData(const TextMap& properties, const std::string& player) {
    const auto found = properties.find("playerTagData");
    if (found == properties.end()) return std::nullopt;
    // The text comes from another player's client, so a parse error is logged and swallowed here;
    // the tag then shows the name without a decoration.
    try {
        return FromClientJson<PlayerTagData>(found->second);
    } catch (const std::exception& error) {
        Log::Warning("[NetworkPlayerInfoUiItem] Unreadable playerTagData of {0}: {1}", player, error.what());
        return std::nullopt;
    }
}

std::optional<int> ReadRank(const TextMap& properties, const std::string& player) {
    const auto found = properties.find("careerRank");
    if (found == properties.end()) return std::nullopt;
    const std::string& text = found->second;
    int rank = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rank);
    // The whole text must be a number: "12" gives 12, while "12a" and an empty text are logged and
    // count as absent. A readable "0" or "-3" becomes 1 below.
    if (error != std::errc() || end != text.data() + text.size()) {
        Log::Warning("[NetworkPlayerInfoUiItem] Unreadable careerRank \"{0}\" of {1}", text, player);
        return std::nullopt;
    }
    // Ranks begin at 1, and the badges are listed from there.
    return std::max(rank, 1);
}

/// A character who sits in a car, driving it or riding along, is no taller than the car: its tag hangs just over the
/// roof above its seat, where the height of a standing character would lift it a metre and more over the car.
std::optional<Vector3> OverTheRoof(const SceneObject& character) {
    const Ref<CarProperties> car = character.GetComponentInParent<CarProperties>();
    if (!car) return std::nullopt;
    const auto& sizes = car->Settings().cameraProperties;
    const SceneObject& body = car->Object();
    // Heights are taken in the car's own space, so the point stays over the roof when the car
    // tilts. With the camera target at 0.7 and a car 1.4 high, the tag hangs at 0.7 + 0.7 + 0.2 =
    // 1.6. Without a camera target the car's origin serves as its middle.
    const float centre = sizes.cameraTarget ? body.InverseTransformPoint(sizes.cameraTarget->Position()).y : 0;
    Vector3 seat = body.InverseTransformPoint(character.Position());
    seat.y = centre + sizes.carDimensions.y / 2 + RoofClearance;
    return body.TransformPoint(seat);
}

}  // namespace

// Computes one frame of a tag's motion from plain inputs and touches no scene object; the caller
// writes the results back.
void SnapItemWithCarJob::Execute() {
    // Out of view or too far, the tag is parked and invisible at once, without a fade. When it
    // returns, it fades in from alpha 0 and moves from the parked position, as both are the next
    // frame's input.
    if (!isInVisibility || currentDistanceFromCamera >= VisibleDistance) {
        resultPosition = ParkedPosition;
        resultScale = FarScale;
        resultAlpha = 0;
        return;
    }
    // Size falls in a straight line with distance: NearScale at the camera, FarScale at
    // VisibleDistance, and midway between them at half that distance.
    const float share = std::min(currentDistanceFromCamera / VisibleDistance, 1.0f);
    resultScale = share < 0 ? NearScale : NearScale - (NearScale - FarScale) * share;
    // Closes a share of the remaining gap to 1 equal to the frame time, so the fade slows as it
    // nears full: at 0.02 s a frame, alpha goes 0, 0.02, 0.0396. The clamp keeps a very long frame
    // from overshooting.
    resultAlpha = currentAlpha + (1 - currentAlpha) * std::clamp(fixedDeltaTime, 0.0f, 1.0f);

    const Vector4 clip =
        cameraProjectionMatrix * cameraWorldToCameraMatrix * Vector4(carPosition + Vector3(0, carDimensionUp, 0), 1);
    // Dividing by w gives -1 to 1 across the view, which is mapped to pixels: an x of 0 on a
    // screen 1920 wide becomes 960.
    const Vector2 screen((clip.x / clip.w + 1) / 2 * screenResolution.x,
                         (clip.y / clip.w + 1) / 2 * screenResolution.y);
    const Vector2 target = parentWorldToLocalMatrix.Point(screen);
    const float distance = Length(target - currentPosition);
    // The tag chases its target faster the further it is behind: 5 per second when it is close,
    // rising to 50 from 25 units on. At 10 units the rate is 10 / 25 * 45 + 5 = 23, so a frame of
    // 0.02 s covers 0.46 of the way. This smooths small jitters yet keeps up with quick turns.
    const float rate = std::min(distance / 25, 1.0f) * 45 + 5;
    // A step above 1 would carry the tag past its target, so a long frame lands exactly on it.
    const float step = std::clamp(rate * fixedDeltaTime, 0.0f, 1.0f);
    resultPosition = currentPosition + (target - currentPosition) * step;
}

bool IsInTagView(Vector3 cameraPosition, Vector3 cameraForward, Vector3 point) {
    const Vector3 toPoint = point - cameraPosition;
    // An angle to a point at the camera itself, or from a zero direction, has no meaning; such a
    // point counts as in view.
    if (Length(cameraForward) * Length(toPoint) < 1e-15f) return true;
    return Angle(cameraForward, toPoint) <= ViewHalfAngle;
}

void NetworkPlayerInfoUiItem::OnCreate() {
    m_RectTransform = &RectTransform::Of(Object());
    // Read once, so the tag must already stand under its parent when it is created. Follow
    // converts screen points into this parent's space.
    m_ParentRect = m_RectTransform->Parent();
    const Asset<WantedSystemEventCollection> wanted;
    wanted->OnWantedPlayersUpdated.AddListener(this, &NetworkPlayerInfoUiItem::OnWantedPlayersUpdated);
    wanted->OnWantedHealthStatusUpdate.AddListener(this, &NetworkPlayerInfoUiItem::SetWantedHealthInfoItem);
}

void NetworkPlayerInfoUiItem::OnDestroy() {
    const Asset<WantedSystemEventCollection> wanted;
    wanted->OnWantedPlayersUpdated.RemoveListener(this, &NetworkPlayerInfoUiItem::OnWantedPlayersUpdated);
    wanted->OnWantedHealthStatusUpdate.RemoveListener(this, &NetworkPlayerInfoUiItem::SetWantedHealthInfoItem);
    // Done whether or not this tag ever listened, since only an undercover player's tag adds
    // itself, and that happens late, in WaitForNetworkCarReady.
    Asset<CareerData>()->onIdentityRevealed.Remove(this, &NetworkPlayerInfoUiItem::OnIdentityRevealed);
    ReleaseNameTag();
    // The source is a function that refers back to the view which made the tag, so it is dropped
    // here.
    m_GetCareerIcon = nullptr;
}

// Names the tag in play outside career mode, where the identity comes from the player lists and
// not from the network player. Someone found in neither list still gets a visible tag, under the
// localized name for unknown players.
void NetworkPlayerInfoUiItem::NameAndShow(const std::string& playerId) {
    // A game server's players, or else the members of the room-service room, whose identities the service writes.
    const OnlineUsers& players = Asset<GamePlayNetworkPlayerData>()->Value();
    const OnlineUserModel* member = players.Find(playerId);
    if (!member) {
        if (const auto* rooms = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>())
            member = rooms->GetRoomMemberModel(playerId);
    }
    if (member) {
        SetName(member->playerName, &member->extraPayload.playerTagData);
    } else {
        SetName(Localized("UnKnown"), nullptr);
    }
    ShowTag();
}

void NetworkPlayerInfoUiItem::Init(const std::string& playerId, const CarUiItemData& car) {
    m_IsCarUiItem = true;
    // The first visibility data is kept if Init runs again; only the rest of the car data is
    // replaced.
    if (!m_NetworkCarVisibilityData) m_NetworkCarVisibilityData = car.visibilityData;
    m_CarUiItemData = car;
    NameAndShow(playerId);
}

void NetworkPlayerInfoUiItem::Init(const std::string& playerId, const CharacterUiItemData& character) {
    m_CharacterUiItemData = character;
    m_IsCarUiItem = false;
    NameAndShow(playerId);
}

// The career tag, which always follows a character. Name, decoration and rank come from what the
// network player published, and the career comes from the record. The player list is only read
// during the call: the id is copied, and nothing keeps a pointer into the list.
void NetworkPlayerInfoUiItem::Init(const std::string& playerId, const UpdateNetworkPlayerUiItemEventArg& record,
                                   const std::map<uint8_t, NetworkPlayer>& players, CareerIconSource careerIcons) {
    // Hidden until LoadCareerInfo brings a sprite, so a tag that is filled again does not show its
    // former icon meanwhile.
    icon->Object().SetActive(false);
    m_IsCarUiItem = false;
    m_CharacterUiItemData = record.characterUiItemData;
    // Has to be set before LoadCareerInfo runs below, which does nothing without a source.
    m_GetCareerIcon = std::move(careerIcons);

    const NetworkPlayer* player = nullptr;
    // The list is keyed by actor id but the record names the player id, so it is searched.
    for (const auto& [actorId, each] : players) {
        if (each.playerId == playerId) {
            player = &each;
            break;
        }
    }
    m_HasNetworkPlayer = player != nullptr;
    m_NetworkPlayerId = player ? player->playerId : std::string();
    if (player) {
        const std::optional<PlayerTagData> tagData = ReadTagData(player->customProperties, player->nickName);
        SetName(player->nickName, tagData ? &*tagData : nullptr);
        // A missing or unreadable rank leaves the one the tag already has.
        if (const auto rank = ReadRank(player->customProperties, player->nickName)) m_CurrentCareerRank = *rank;
    } else {
        SetName(Localized("UnKnown"), nullptr);
    }

    // A record without a career keeps the career known from an earlier one.
    if (record.careerType != CareerType::None) m_CurrentCareerType = record.careerType;
    // The wait for a police car needs the actor id, so without a network player the tag is shown
    // with no icon. This return is also what allows the player to be used unchecked further down.
    if (record.careerType == CareerType::Police && !player) return ShowTag();
    // A drifter's icon can be loaded at once. A police player's has to wait for his car, whose
    // settings tell whether he is undercover; showing the police icon earlier would give him away.
    if (record.careerType == CareerType::Drifter) LoadCareerInfo(CareerType::Drifter);
    if (player) m_CurrentActorId = player->actorId;
    ShowTag();
    if (record.careerType == CareerType::Police) {
        // A tag that is filled again may still be waiting for an earlier car, and that wait must
        // not set the icon after the new one.
        m_CarWait.Stop();
        m_CarWait = StartRoutine(WaitForNetworkCarReady(player->actorId));
    }
}

void NetworkPlayerInfoUiItem::SetName(const std::string& name, const PlayerTagData* tagData) {
    // A player who has not chosen a name yet is a guest driver here too, as on every other screen.
    playerNameText->SetText(ShownPlayerName(name));
    LoadNameTag(tagData);
}

// Only activates the object. How visible the tag is depends on the alpha that Follow writes, so a
// new tag fades in from 0.
void NetworkPlayerInfoUiItem::ShowTag() {
    Object().SetActive(true);
}

// The sprite may come within this call, later, or never if it cannot be loaded; until then the
// icon stays as it is.
void NetworkPlayerInfoUiItem::LoadCareerInfo(CareerType career) {
    if (!m_GetCareerIcon) return;
    m_GetCareerIcon(career, {this, [this](std::shared_ptr<Sprite> sprite) {
                                 if (!sprite) return;
                                 icon->SetSprite(sprite);
                                 icon->SetAlpha(1);
                                 icon->Object().SetActive(true);
                             }});
}

// Waits until the actor's car has its properties, then picks the icon from them. Views that are
// not cars are passed over. The actor id is taken by value because the routine outlives the Init
// that started it.
Routine NetworkPlayerInfoUiItem::WaitForNetworkCarReady(uint8_t actorId) {
    const auto client = NetworkClientController::Instance();
    if (!client) co_return;
    for (const Ref<NorvNetworkView>& view : client->GetViewsByActorId(actorId)) {
        const auto car = dynamic_cast<CarNetworkView*>(view.Get());
        if (!car) continue;
        const Ref<NorvNetworkView> kept = view;
        co_await Until([kept, car] {
            // Also ends when the view disappears, for example because the player left; otherwise
            // the routine would wait forever.
            return !kept || (car->GetGameServerNetworkCar() && car->GetGameServerNetworkCar()->GetCarProperties());
        });
        // The wait ends for either reason, so the view is tested again before its car is used.
        if (!kept) continue;
        const Ref<CarProperties> properties = car->GetGameServerNetworkCar()->GetCarProperties();
        m_IsUndercover = properties->Settings().userCustomProperties &&
                         properties->Settings().userCustomProperties->secretPoliceEnabled;
        if (m_IsUndercover) {
            // An undercover player looks like a drifter to the others, and the tag listens for the
            // moment when that changes.
            LoadCareerInfo(CareerType::Drifter);
            Asset<CareerData>()->onIdentityRevealed.Add(this, &NetworkPlayerInfoUiItem::OnIdentityRevealed);
        } else {
            LoadCareerInfo(CareerType::Police);
        }
    }
}

// Works in both directions: a cover that is restored brings the drifter's icon back. The flag also
// tells RefreshIconByDistanceAndRank whether it may show the true career.
void NetworkPlayerInfoUiItem::OnIdentityRevealed(bool isRevealed) {
    m_IsIdentityRevealed = isRevealed;
    LoadCareerInfo(isRevealed ? CareerType::Police : CareerType::Drifter);
}

// Puts the decoration with the matching id under the name. Without tag data, or with an id that no
// entry with a prefab has, the present decoration stays.
void NetworkPlayerInfoUiItem::LoadNameTag(const PlayerTagData* tagData) {
    if (!tagData) return;
    for (const auto& config : Asset<NameTagData>()->Value()) {
        if (!config || config->tagId != tagData->nameTag || !config->nameTagPrefab.IsSet()) continue;
        // One decoration at a time: a new one takes the place of the last.
        ReleaseNameTag();
        // The handle is kept so that ReleaseNameTag can let go of the decoration even while it is
        // still loading.
        m_NameTagLoad = Catalogue::InstantiateAsync(this, config->nameTagPrefab, Placement(nameTagParent));
        m_NameTagLoad.OnCompleted({this, [this](const InstanceHandle& load) {
                                       const Ref<SceneObject> decoration = load.Result();
                                       // A load that gives no object leaves the tag undecorated.
                                       if (!decoration) return;
                                       decoration->SetActive(true);
                                       m_CurrentNameTag = decoration;
                                       m_NameTagVFX = decoration->GetComponentInChildren<ParticleSystem>();
                                       if (m_NameTagVFX) m_NameTagVFX->Play();
                                   }});
    }
}

void NetworkPlayerInfoUiItem::ReleaseNameTag() {
    if (m_NameTagLoad.IsValid()) m_NameTagLoad.Release();
    if (m_CurrentNameTag) m_CurrentNameTag->Destroy();
    m_CurrentNameTag = nullptr;
    // The particles belong to the decoration, so the reference goes with it; OnLateFrame tests it
    // before use.
    m_NameTagVFX = nullptr;
}

// Moves the tag once a frame. For a car, visibility and distance are read from data shared with
// the car; for a character they are worked out here from the main camera. If the target or its
// data is gone, the tag stays where it last was.
void NetworkPlayerInfoUiItem::OnLateFrame() {
    if (m_IsCarUiItem) {
        if (!m_NetworkCarVisibilityData || !m_CarUiItemData || !m_CarUiItemData->carProperties) return;
        const CarProperties& car = *m_CarUiItemData->carProperties;
        const Ref<SceneObject> target = car.Settings().cameraProperties.cameraTarget;
        // The camera's target is the middle of the car: the tag hangs just over the roof, as over a seated player.
        Follow(target ? target->Position() : car.Object().Position(),
               car.Settings().cameraProperties.carDimensions.y / 2 + RoofClearance,
               m_NetworkCarVisibilityData->isInVisibility, m_NetworkCarVisibilityData->currentDistanceFromCamera);
        if (m_NameTagVFX) {
            const float alpha = canvasGroup->Alpha();
            if (alpha > ParticlesAlpha && !m_NameTagVFX->IsPlaying()) m_NameTagVFX->Play();
            if (alpha < ParticlesAlpha && m_NameTagVFX->IsPlaying()) m_NameTagVFX->Stop();
        }
        return;
    }
    if (!m_CharacterUiItemData || !m_CharacterUiItemData->characterTransform) return;
    CharacterUiItemData& character = *m_CharacterUiItemData;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const Vector3 position = character.characterTransform->Position();
    const Vector3 eye = camera->Object().Position();
    // Only the distance along the ground counts: a player 3 m to the side and 4 m ahead is 5 m
    // away, whatever the difference in height.
    character.currentDistanceFromCamera = Length(Vector2(position.x - eye.x, position.z - eye.z));
    character.isInVisibility = IsInTagView(eye, camera->Object().Forward(), position);
    if (const std::optional<Vector3> roof = OverTheRoof(*character.characterTransform)) {
        // The height is 0 because the point already includes the roof and its clearance.
        Follow(*roof, 0, character.isInVisibility, character.currentDistanceFromCamera);
    } else {
        Follow(position, character.characterHeight, character.isInVisibility, character.currentDistanceFromCamera);
    }
    // The badge and the career icon change places only in career play, where there is an icon
    // source, and only while an icon is shown. The most-wanted mark suspends the change.
    if (m_GetCareerIcon && icon->Object().IsActiveSelf() && !mostWantedIcon->IsActiveSelf()) {
        RefreshIconByDistanceAndRank(character.currentDistanceFromCamera);
    }
}

// Gathers the inputs, runs the job directly and applies its results within the same call. With no
// camera or no parent the tag keeps its place, size and alpha.
void NetworkPlayerInfoUiItem::Follow(Vector3 point, float height, bool isInVisibility, float distance) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !m_ParentRect) return;
    SnapItemWithCarJob job{.carPosition = point,
                           .carDimensionUp = height,
                           .cameraProjectionMatrix = camera->ProjectionMatrix(),
                           .cameraWorldToCameraMatrix = camera->WorldToCameraMatrix(),
                           .screenResolution = camera->PixelSize(),
                           .parentWorldToLocalMatrix = m_ParentRect->LocalToWorld().Inverted().value_or(Affine2{}),
                           .isInVisibility = isInVisibility,
                           .currentDistanceFromCamera = distance,
                           .currentAlpha = canvasGroup->Alpha(),
                           .fixedDeltaTime = Time::Delta(),
                           .currentPosition = m_RectTransform->LocalPosition()};
    job.Execute();
    m_RectTransform->SetLocalPosition(job.resultPosition);
    m_RectTransform->SetScale(job.resultScale);
    canvasGroup->SetAlpha(job.resultAlpha);
}

// Swaps the icon only when the distance crosses the limit, remembered in a flag, and not every
// frame: 9.9 m brings the badge, 10 m the career icon. The icon source must be set, which
// OnLateFrame checks before calling.
void NetworkPlayerInfoUiItem::RefreshIconByDistanceAndRank(float distance) {
    // An undercover police player keeps the drifter's look until he is found out.
    if (m_IsUndercover && !m_IsIdentityRevealed) return;
    if (distance < BadgeDistance && !m_IsCareerRankIconSet) {
        // Set even if no badge is found, so a missing badge is looked up once per approach and the
        // career icon simply stays.
        m_IsCareerRankIconSet = true;
        if (auto badge = Asset<CareerBadgeData>()->GetBadgeImage(m_CurrentCareerType, m_CurrentCareerRank)) {
            SwapIcon(std::move(badge));
        }
    } else if (distance >= BadgeDistance && m_IsCareerRankIconSet) {
        m_IsCareerRankIconSet = false;
        m_GetCareerIcon(m_CurrentCareerType, {this, [this](std::shared_ptr<Sprite> sprite) {
                                                  if (sprite) SwapIcon(std::move(sprite));
                                              }});
    }
}

// Fades the old icon out, changes the sprite while it is invisible, and fades the new one in.
// Starting from the present alpha avoids a jump when a swap interrupts another.
void NetworkPlayerInfoUiItem::SwapIcon(std::shared_ptr<Sprite> sprite) {
    m_IconTween.Kill();
    m_IconTween = Tweens::Value(this, icon->GetColor().a, 0.0f, IconFadeSeconds, [this](float alpha) {
                      icon->SetAlpha(alpha);
                  }).OnComplete(this, [this, sprite] {
        icon->SetSprite(sprite);
        // Stored in the same member as the fade-out, so a later swap can stop whichever half is
        // running.
        m_IconTween = Tweens::Value(this, 0.0f, 1.0f, IconFadeSeconds, [this](float alpha) { icon->SetAlpha(alpha); });
    });
}

// Three hits of five show "3 / 5" and fill 0.6 of the bar. More hits than needed leave it full,
// and a required count of 0 gives an empty bar instead of a division by zero.
void NetworkPlayerInfoUiItem::SetDamageInfoItem(const HitData& hits) {
    damageText->SetText(FormatText("{0} / {1}", hits.hitCounter, hits.hitsRequiredToStopDrifter));
    damageSlider->SetFillAmount(hits.hitsRequiredToStopDrifter > 0
                                    ? std::clamp(float(hits.hitCounter) / hits.hitsRequiredToStopDrifter, 0.0f, 1.0f)
                                    : 0);
    damageRectParent->SetActive(true);
}

void NetworkPlayerInfoUiItem::DisableDamageInfoItem() {
    damageRectParent->SetActive(false);
    damageText->SetText("");
    damageSlider->SetFillAmount(0);
}

// Every tag hears this event, so each one first checks that it is about its own player. Showing
// the wanted health puts the plain hit counter away, so that one bar takes the place of the other.
void NetworkPlayerInfoUiItem::SetWantedHealthInfoItem(const WantedHealthStatusUpdateArgs& health) {
    if (health.drifterActorId != m_CurrentActorId) return;
    if (health.isHideView) return wantedHealthRectParent->SetActive(false);
    DisableDamageInfoItem();
    wantedHealthText->SetText(
        FormatText("{0} / {1}", int(health.currentTotalPoliceHits), int(health.requiredTotalPoliceHits)));
    wantedSlider->SetFillAmount(
        health.requiredTotalPoliceHits > 0
            ? std::clamp(float(health.currentTotalPoliceHits) / health.requiredTotalPoliceHits, 0.0f, 1.0f)
            : 0);
    wantedHealthRectParent->SetActive(true);
}

// The event says only that the list changed, so the tag looks itself up in it. A tag without a
// network player, a player no longer listed, and one below three stars all lose the mark.
void NetworkPlayerInfoUiItem::OnWantedPlayersUpdated() {
    const auto& wanted = Asset<WantedSystemData>()->Value().wantedPlayers;
    const auto found = m_HasNetworkPlayer ? wanted.find(m_NetworkPlayerId) : wanted.end();
    if (found != wanted.end() && found->second.stars >= WantedStarsForMark) {
        mostWantedIcon->SetActive(true);
    } else if (mostWantedIcon->IsActiveSelf()) {
        mostWantedIcon->SetActive(false);
    }
}

}  // namespace NORV::Velkor
