/*
 * Draws the map's picture, the icons of the items in MiniMapItemData and the arrows of the player
 * and the car, for both the round map and the full one. OnCreate reads the scale and sizes the
 * picture; from then on OnLateFrame follows the player, matches the icons to the item list and
 * places the car. The two subclasses supply the scale, the way to follow the player and the way to
 * turn or scale an icon. Icons load asynchronously, so an entry can exist before there is anything
 * to move. A speed camera's icon changes its look on an event instead of in each frame.
 */
#include "ui/screens/hud/minimap/mini_map_ui_handler.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/json_record.h"
#include "platform/canvas/image.h"
#include "platform/render/texture.h"
#include "platform/tween/transform_tweens.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"
#include "social/data/party_service.h"
#include "ui/framework/kit/style.h"
#include "world/data/map_keys.h"
#include "world/data/nav_path_data.h"

namespace NORV::Velkor {

DEFINE_JSON(MinimapConfig, (), (mapScale, fullMapScale, minZoomScale, maxZoomScale));

namespace {

constexpr Color PartyPlayerColor = Kit::Palette::Good;
// An icon on the full map is drawn at its own scale times the zoom, so its own scale falls as the
// zoom rises.
constexpr float IconScaleAtLeastZoom = 0.8f;
constexpr float IconScaleAtMostZoom = 0.35f;

const ActorData& Actor() {
    return Asset<PlayerActorData>()->Value();
}

// Without a party nobody is in it. The id has to equal a member's user id exactly.
bool IsInParty(const std::string& userId) {
    const auto& party = Asset<PartyServiceData>()->Value();
    return party && std::ranges::count(party->members, userId, &OnlineUserModel::userId) > 0;
}

}  // namespace

void MiniMapUiItem::OnSelectItem() {
    // The route starts at the character, so without one the tap does nothing.
    if (!Actor().gameplayCharacter) return;
    const Asset<NavPathData> path;
    path->ShowNavigationRectButtons();
    path->SetTarget(Actor().gameplayCharacter->ObjectRef(), miniMapItem, false);
    // A second tap during the pulse would otherwise leave two tweens setting the same scale. Four
    // yoyo loops go 1, 1.1, 1, 1.1, 1, so the badge ends at its normal size.
    Tweens::KillAll(selectAnimationRect);
    Tweens::Scale(selectAnimationRect, 1.1f, 1).From(Vector3(1)).SetLoops(4, LoopType::Yoyo).SetEase(Ease::InOutSine);
}

// "SpeedCamera_12" gives 12. "SpeedCamera_" has no digits, "SpeedCamera_3b" leaves a rest,
// "SpeedCamera_-1" is negative and a number too large for an int is an error, so these give none.
std::optional<int> SpeedCameraMiniMapUiItem::IndexOf(std::string_view itemId) {
    constexpr std::string_view Prefix = "SpeedCamera_";
    if (!itemId.starts_with(Prefix)) return std::nullopt;
    const std::string_view digits = itemId.substr(Prefix.size());
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size() || index < 0) return std::nullopt;
    return index;
}

void SpeedCameraMiniMapUiItem::OnCreate() {
    Asset<MiniMapEventCollection>()->updateSpeedCameraMiniMapItem.AddListener(this,
                                                                              &SpeedCameraMiniMapUiItem::OnUpdate);
}

// The index is read before the item is moved from. The refresh at the end is needed because
// updates raised earlier found no item to match.
void SpeedCameraMiniMapUiItem::SetUiItemData(MiniMapUiHandler& handler, std::shared_ptr<MiniMapSpeedCameraItem> item) {
    m_MiniMapUiHandler = &handler;
    m_ItemIndex = IndexOf(item->itemId);
    m_MiniMapSpeedCameraItem = std::move(item);
    Refresh();
}

// The event is raised with the id of one camera and reaches the icons of the others too, so each
// picks out its own.
void SpeedCameraMiniMapUiItem::OnUpdate(const std::string& itemId) {
    if (m_MiniMapSpeedCameraItem && itemId == m_MiniMapSpeedCameraItem->itemId) Refresh();
}

// Without a client, the server's list, an index or a handler it changes nothing, and the icon
// keeps its last look.
void SpeedCameraMiniMapUiItem::Refresh() {
    using RealtimeMultiplayer::NetworkClientController;
    const Ref<NetworkClientController> client = NetworkClientController::Instance();
    const auto* cameras = client ? client->GetSpeedCameraNetworkControllerData() : nullptr;
    if (!cameras || !cameras->SpeedCameraBufferElements() || !m_ItemIndex || !m_MiniMapUiHandler) return;
    const auto& list = *cameras->SpeedCameraBufferElements();
    // The server's list may be shorter than the map's, or from another map.
    if (*m_ItemIndex >= static_cast<int>(list.size())) return;

    const bool isBroken = list[static_cast<size_t>(*m_ItemIndex)].health == 0;
    const auto showRange = [this](RectTransform& range) {
        range.SetSize(Vector2(static_cast<float>(m_MiniMapSpeedCameraItem->rectSize)));
        range.Object().SetActive(true);
    };
    // Keeps the place in the world, so that the icon does not jump when it changes layers.
    const auto moveTo = [this](MiniMapLayerType layer) {
        Object().SetParent(&m_MiniMapUiHandler->GetLayerParent(layer), Keep::World);
    };
    // For police a broken camera goes to the High layer. For drifters it goes to Low and a whole
    // one to High. In another career only the badges are swapped.
    switch (Asset<CareerData>()->GetActiveCareerType()) {
        case CareerType::Police:
            if (isBroken) {
                moveTo(MiniMapLayerType::High);
                showRange(*policeRangeImage);
            } else {
                policeRangeImage->Object().SetActive(false);
            }
            break;
        case CareerType::Drifter:
            moveTo(isBroken ? MiniMapLayerType::Low : MiniMapLayerType::High);
            if (isBroken) showRange(*drifterRangeImage);
            drifterRangeImage->Object().SetActive(isBroken);
            break;
        default:
            break;
    }
    cameraIcon->SetActive(!isBroken);
    brokenCameraIcon->SetActive(isBroken);
}

void MiniMapUiHandler::OnCreate() {
    const GameplayMapType map = Asset<SelectedMapTypeData>()->SelectedMap();
    // A map without an entry gets the defaults of MinimapConfig, where every scale is 1.
    m_Config = LoadTuning<OrderedMap<std::string, MinimapConfig>>("tuning/minimap.json").ValueOr(EnumName(map), {});
    m_MiniMapScale = ScaleIn(m_Config);
    const SpritePtr picture = Catalogue::Load<Sprite>(MinimapKey(map));
    if (!picture) return;
    miniMapImage->SetSprite(picture);
    // The pivot has to be the picture's own, since MapPoint measures from it. The size is divided
    // by the same scale as world positions: at 4 metres to the unit, a sprite 2000 wide becomes
    // 500 units, and a world x of 400 lies 100 units from the pivot.
    miniMapImage->Rectangle().SetPivot(picture->pivot);
    miniMapImage->Rectangle().SetSize(picture->Size() / m_MiniMapScale);
}

// The picture is moved first, because the places of the icons and the car are computed from its
// position. The flag is set last, so that everything snaps into place in the first frame after
// enabling and glides afterwards. Without a character nothing moves and the snap is kept for
// later.
void MiniMapUiHandler::OnLateFrame() {
    if (!Actor().gameplayCharacter) return;
    FollowPlayer(Actor().gameplayCharacter->Object(), !m_HasPlaced);
    UpdateOtherPlayerArrows();
    UpdateCarArrow();
    m_HasPlaced = true;
}

// Degrees clockwise from the world's z axis: facing along x gives 90.
float MiniMapUiHandler::HeadingOf(const SceneObject& player) {
    return std::atan2(player.Forward().x, player.Forward().z) * RadToDeg;
}

// Covers a share of what is left, so it slows down as it gets near: at 60 frames a second and a
// speed of 12, a fifth of the remaining way in each frame.
void MiniMapUiHandler::Approach(RectTransform& rectangle, Vector2 target) const {
    const float share = m_HasPlaced ? Time::Delta() * positionTransitionSpeed : 1;
    rectangle.SetAnchoredPosition(Lerp(rectangle.AnchoredPosition(), target, share));
}

// With a radius of 100 and an offset of 10, the point (300, 400) is drawn back to (60, 80) on the
// rim and then to (50, 70).
Vector2 MiniMapUiHandler::ClampToRim(Vector2 point, float radius, float boundOffset) {
    if (std::abs(point.x) <= radius && std::abs(point.y) <= radius) return point;
    const Vector2 onRim = Normalized(point) * radius;
    return onRim - Vector2(Sign(onRim.x), Sign(onRim.y)) * boundOffset;
}

// The picture's position is added because icons are its siblings. The full map sets no
// circleMaskRect, so nothing is clamped there.
Vector2 MiniMapUiHandler::PlaceOf(const MiniMapItem& item) const {
    const Vector2 point = MapPoint(item.GetPosition()) + miniMapImage->Rectangle().AnchoredPosition();
    if (!circleMaskRect || !item.canClamp) return point;
    return ClampToRim(point, std::min(circleMaskRect->Width(), circleMaskRect->Height()) / 2, boundOffset);
}

void MiniMapUiHandler::UpdateOtherPlayerArrows() {
    // Releasing also cancels an icon that is still being made.
    std::erase_if(m_MapItems, [this](const auto& entry) {
        const bool isGone = !m_Items->Value().contains(entry.first);
        if (isGone) entry.second.load.Release();
        return isGone;
    });
    for (const auto& [id, item] : m_Items->Value()) {
        if (!item) {
            Log::Warning("MiniMap item '{}' is null.", id);
            continue;
        }
        // An entry without a rectangle is still loading, or its load gave no object. It is not
        // requested again while its item stays in the list.
        const auto icon = m_MapItems.find(id);
        if (icon == m_MapItems.end()) {
            CreateIcon(item);
        } else if (icon->second.rectangle) {
            Approach(*icon->second.rectangle, PlaceOf(*item));
            Arrange(*icon->second.rectangle);
        }
    }
}

void MiniMapUiHandler::CreateIcon(const MiniMapItemPtr& item) {
    // The callback shares ownership of the item, which may leave the list while the icon loads.
    // The lookup with at() relies on UpdateOtherPlayerArrows releasing the load when it drops an
    // entry.
    const auto place = [this, item](const InstanceHandle& load) {
        const Ref<SceneObject> icon = load.Result();
        if (!icon) return;
        RectTransform& rectangle = RectTransform::Of(*icon);
        m_MapItems.at(item->itemId).rectangle = &rectangle;
        icon->SetName(item->itemId);
        icon->GetComponent<MiniMapUiItem>()->miniMapItem = item;
        // Set directly and not with Approach, so that a new icon does not glide in from the middle
        // of its layer.
        rectangle.SetAnchoredPosition(PlaceOf(*item));
        Arrange(rectangle);
        if (IsInParty(item->itemId)) icon->GetComponentInChildren<Image>()->SetColor(PartyPlayerColor);
        if (auto camera = std::dynamic_pointer_cast<MiniMapSpeedCameraItem>(item)) {
            if (const Ref<SpeedCameraMiniMapUiItem> display = icon->GetComponent<SpeedCameraMiniMapUiItem>())
                display->SetUiItemData(*this, std::move(camera));
        }
    };
    // The entry is made before the load starts, so that the callback finds it even if it runs at
    // once, and the next frame does not request the icon again.
    InstanceHandle& load = m_MapItems[item->itemId].load;
    load = Catalogue::InstantiateAsync(this, item->itemPrefab, &GetLayerParent(item->layerType));
    load.OnCompleted({this, place});
}

// Creates every missing layer up to the one asked for, in the order of the enum: if layer 2 is
// asked for first, 0, 1 and 2 are made. The drawing order thus does not depend on which icon comes
// first.
SceneObject& MiniMapUiHandler::GetLayerParent(MiniMapLayerType layer) {
    while (m_LayerParents.size() <= static_cast<size_t>(layer)) {
        const auto next = static_cast<MiniMapLayerType>(m_LayerParents.size());
        m_LayerParents.push_back(parentOfAllLayers->CreateChild(EnumName(next) + "_Layer"));
        m_LayerParents.back()->AddComponent<RectTransform>();
    }
    return *m_LayerParents[static_cast<size_t>(layer)];
}

void MiniMapUiHandler::UpdateCarArrow() {
    const Ref<CarProperties> car = Actor().gameplayCar;
    // Hidden while the player drives, as the player's own arrow is then at the same place. This
    // comes before the return so that the arrow also disappears with the car.
    carArrow->Object().SetActive(car && !Actor().gameplayCharacter->IsAbilityActive<VehicleDrive>());
    if (!car) return;
    Approach(*carArrow, MapPoint(car->Object().Position()) + miniMapImage->Rectangle().AnchoredPosition());
    Arrange(*carArrow);
}

// Turns the mask by the heading, so that the way ahead is up, and moves the picture against the
// player: at map point (30.4, 12.7) it goes to (-30, -12).
void MiniMapGameplayUiHandler::FollowPlayer(const SceneObject& player, bool) {
    circleMaskRect->SetRotation(HeadingOf(player));
    Approach(miniMapImage->Rectangle(), -glm::floor(MapPoint(player.Position())));
    Arrange(*playerArrow);
}

// Undoes the mask's turn, so that icons stay upright and the player's arrow points up.
void MiniMapGameplayUiHandler::Arrange(RectTransform& icon) const {
    icon.Object().SetLocalRotation(Inverse(circleMaskRect->Object().LocalRotation()));
}

// With limits of 1 and 5, a zoom of 1 gives 0.8, 3 gives 0.575 and 5 gives 0.35. Times the zoom,
// the icon is drawn at 0.8, 1.725 and 1.75 of its size.
float MiniMapViewUiHandler::IconScale(float zoom, float minZoom, float maxZoom) {
    return Lerp(IconScaleAtLeastZoom, IconScaleAtMostZoom, InverseLerp(minZoom, maxZoom, zoom));
}

void MiniMapViewUiHandler::FollowPlayer(const SceneObject& player, bool snaps) {
    // At least as large as the screen, so that a map that is zoomed out lies in the middle.
    const Rect picture = miniMapImage->Rectangle().LocalRect();
    // The origin is in the middle of the content but not always of the picture. One that reaches
    // from -300 to 500 needs a width of 1000 to fit around it.
    const Vector2 aroundOrigin = 2.0f * glm::max(-picture.Min(), picture.Max());
    contentSize->SetSize(glm::max(aroundOrigin, contentSize->Parent()->Size() / contentSize->Scale()));

    Approach(*playerArrow, MapPoint(player.Position()));
    // The heading grows clockwise and the canvas turns the other way, hence the minus.
    playerArrow->SetRotation(
        LerpAngle(playerArrow->Rotation(), -HeadingOf(player), snaps ? 1 : Time::Delta() * rotationSpeed));
    Arrange(*playerArrow);
    // Centres the player once, on opening; later frames leave the scroll position to the user. The
    // scale turns content units into those of the parent.
    if (snaps) contentSize->SetLocalPosition(-playerArrow->AnchoredPosition() * contentSize->Scale());
}

void MiniMapViewUiHandler::Arrange(RectTransform& icon) const {
    icon.SetScale(IconScale(contentSize->Scale().x, Config().minZoomScale, Config().maxZoomScale));
}

}  // namespace NORV::Velkor
