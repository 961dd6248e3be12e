// The round map, the full map and their icons.

#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/hud/minimap/mini_map_ui_handler.h"
#include "ui/screens/hud/minimap/mini_map_view.h"
#include "world/data/map_keys.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
namespace Palette = Kit::Palette;

/// What lies beyond the edge of a map's picture.
constexpr Color OutskirtsColor = Color::Hex(0x2A2420);
/// Stands out against both the pale roads and the dark sand.
constexpr Color RouteColor = Color::Hex(0xFF7A1A);
// The other sizes derive from this: a badge's symbol is 0.62 of it, about 27, the car's badge
// 0.85, which is 37.4, and the round map's inset for clamped icons 0.4, which is 17.6.
constexpr float IconLength = 44;
/// Opening the full map zooms in one step from this.
constexpr float StartZoom = 2;

// Returns the disc and not the parent, so that the caller can animate or hide the badge apart from
// the object that carries it.
Kit::Box AddBadge(Kit::Box parent, Kit::IconName icon, Color color, float length = IconLength) {
    const auto disc = Hud::Shape(parent.Column().Named("Badge").Sized(length, length).Centred(), color);
    disc->SetBorder(2.5f, Colors::White.WithAlpha(0.9f));
    disc->SetShadow({Colors::Black.WithAlpha(0.4f), {0, -2}, 8});
    Hud::Symbol(disc, icon, length * 0.62f);
    return disc;
}

// The result runs later, for an icon's object, so it owns its copy of the name. The badge and not
// the root becomes the part that pulses when tapped: the full map sets the root's scale in every
// frame and would overwrite the pulse.
ObjectBuilder IconBuilder(std::string icon, Color color) {
    return [icon = std::move(icon), color](SceneObject& object) {
        const Kit::Box root = Kit::Box(object).Sized(Kit::TouchTarget, Kit::TouchTarget);
        const Ref<MiniMapUiItem> item = root.Add<MiniMapUiItem>();
        item->selectAnimationRect = AddBadge(root, icon, color);
        root.TouchArea({item, &MiniMapUiItem::OnSelectItem});
    };
}

/// Whole or broken, over the square that a broken camera leaves unwatched.
void BuildSpeedCameraIcon(SceneObject& object) {
    // Both components sit on the root, because MiniMapUiHandler::CreateIcon looks for them on the
    // icon's own object. One answers the tap, the other shows the state of the camera.
    const Kit::Box root = Kit::Box(object).Sized(Kit::TouchTarget, Kit::TouchTarget);
    const Ref<MiniMapUiItem> item = root.Add<MiniMapUiItem>();
    const Ref<SpeedCameraMiniMapUiItem> camera = root.Add<SpeedCameraMiniMapUiItem>();
    // Makes a hidden square with no size of its own. SpeedCameraMiniMapUiItem::Refresh sizes it
    // from the item's rectSize when it shows it. The squares are made before the badges so that
    // they lie under them.
    const auto range = [&](std::string_view name, Color color) {
        const auto square = Hud::Shape(root.Child(name).Hidden(), color.WithAlpha(0.28f), 0);
        square->SetBorder(2, color.WithAlpha(0.8f));
        return square;
    };
    camera->drifterRangeImage = range("DrifterRange", Palette::Drifter);
    camera->policeRangeImage = range("PoliceRange", Palette::Police);
    camera->cameraIcon = item->selectAnimationRect = AddBadge(root, "photo_camera", Palette::Raised);
    // The broken badge starts hidden, so an icon whose health can't be read yet looks whole.
    camera->brokenCameraIcon = AddBadge(root, "no_photography", Palette::Bad).Hidden();
    root.TouchArea({item, &MiniMapUiItem::OnSelectItem});
}

/// `origin` has no size; its place is the world's origin while the picture lies at rest.
void AddMapContent(MiniMapUiHandler& handler, Kit::Box origin, float routeThickness) {
    // The handler moves and sizes this picture. It gets its sprite in MiniMapUiHandler::OnCreate,
    // and keeps none if the map has no picture.
    const auto picture = Hud::Shape(origin.Child("Picture"), Colors::White, 0);
    picture->SetBlankWithoutSprite(true);
    handler.miniMapImage = picture;

    // The route is a child of the picture and moves with it. The icons and arrows are its
    // siblings, so the handler has to add the picture's position to theirs.
    const Kit::Box route = picture.Child("Route");
    const Ref<MinimapUiPath> path = route.Add<MinimapUiPath>();
    path->miniMapUiHandler = &handler;
    path->thickness = routeThickness;
    path->lineRenderer = route.Add<PolyLine>();
    path->lineRenderer->SetColor(RouteColor);

    // Children made later draw on top: first the picture with its route, then the icons, then the
    // car, and the player's arrow over them all.
    handler.parentOfAllLayers = origin.Child("Icons");
    // Hidden until UpdateCarArrow finds a car that the player is not driving.
    const Kit::Box car = origin.Child("CarArrow").Hidden();
    AddBadge(car, "directions_car", Palette::Police, IconLength * 0.85f);
    handler.carArrow = car;
    const auto arrow = Hud::Symbol(origin, "navigation", IconLength).Named("PlayerArrow");
    arrow->SetOutline(3.5f, Palette::Ink);
    handler.playerArrow = arrow;
}

// The buttons and the slider all end in MiniMapView::SetScale. The range from 0 to 1 holds only
// until OnViewShown sets the zoom limits of the current map.
void AddZoom(MiniMapView& view, Kit::Box corner) {
    const auto zoom = corner.Pill().Width(520).Pad(Kit::Space::Tight).Unmirrored();
    // The pill takes the pointer itself, so that a tap between its controls does not reach the
    // picture beneath and ask for a marker there.
    zoom->SetRaycastTarget(true);
    zoom.IconButton("remove", {&view, &MiniMapView::ZoomOut}).Named("ZoomOut");
    view.zoomSlider = zoom.Slider(0, 1, {&view, &MiniMapView::SetScale});
    zoom.IconButton("add", {&view, &MiniMapView::ZoomIn}).Named("ZoomIn");
}

}  // namespace

// Registers a template for each look and stores its key under the item's type in MiniMapItemData,
// so this has to run before anything reads a key from there.
void RegisterMiniMapIcons() {
    using enum MiniMapItemType;
    static const std::tuple<MiniMapItemType, const char*, Color> Looks[] = {
        {Drifter, "sports_motorsports", Palette::Drifter},
        {Police, "local_police", Palette::Police},
        {OtherPlayer, "person", Palette::Raised},
        {StaticMapLocation, "place", Palette::Drifter},
        {WantedPlayer, "star", Palette::Bad},
    };
    for (const auto& [type, icon, color] : Looks) {
        const std::string key = "Minimap/Icon/" + EnumName(type);
        Catalogue::RegisterTemplate(key, IconBuilder(icon, color));
        Asset<MiniMapItemData>()->miniMapItem[type] = key;
    }
    // Registered apart from the table, since its icon needs a second badge and the range squares,
    // which IconBuilder does not make.
    const std::string cameraKey = "Minimap/Icon/" + EnumName(SpeedCamera);
    Catalogue::RegisterTemplate(cameraKey, BuildSpeedCameraIcon);
    Asset<MiniMapItemData>()->miniMapItem[SpeedCamera] = cameraKey;
    // One entry serves every place icon. This relies on PlaceIconKey putting the icon's name after
    // a fixed prefix: cutting off the length of the bare prefix leaves the name to draw.
    Catalogue::RegisterPreparedTemplate(
        PlaceIconKey("*"),
        [](const std::string& key) { return IconBuilder(key.substr(PlaceIconKey("").size()), Palette::Raised); },
        Catalogue::Thread::Main);
}

// Only the mask turns with the player's heading. The plate with its shadow and the ring are made
// on the frame, outside the mask, and so stay still and are not cut by it.
void AddRoundMap(Kit::Box frame) {
    const auto plate = Hud::Shape(frame, OutskirtsColor);
    plate->SetShadow({Colors::Black.WithAlpha(0.35f), {0, -4}, 24});
    const Kit::Box mask = frame.Overlay().Named("Map");
    mask.Add<RectMask>()->cornerRadius = Hud::Round;
    MiniMapGameplayUiHandler& handler = *mask.Add<MiniMapGameplayUiHandler>();
    handler.circleMaskRect = mask;
    // Replaces the handler's default of 2 with 17.6, so that more of a clamped badge stays inside
    // the round edge.
    handler.boundOffset = IconLength * 0.4f;
    AddMapContent(handler, mask.Child("Origin"), 10);
    Hud::Ring(frame.Overlay(Padding::All(-2)), Palette::Ink.WithAlpha(0.85f), 7)->SetBorder(2.5f, Hud::RimColor);
}

void BuildMiniMapView(MiniMapView& view, Kit::Screen screen) {
    view.destroyOnHide = true;
    const Kit::Box area = screen.Overlay(Padding::All(-2)).Named("MapArea").Unmirrored();
    Hud::Shape(area, OutskirtsColor, 0)->SetRaycastTarget(true);
    area.Add<RectMask>();
    const Kit::Box content = area.Child("Content");
    // OnViewShown reads this scale and adds zoomStep, so with the default step of 0.5 the map
    // opens at 2.5, within the limits of its config.
    content.Rectangle().SetScale(StartZoom);
    const Ref<ScrollView> scroll = area.Add<ScrollView>();
    // The scroll view, the view and the handler share this one rectangle: it is scrolled, scaled
    // by the zoom and resized to fit the picture.
    scroll->content = view.miniMap = content;
    scroll->horizontal = true;
    scroll->elastic = false;

    MiniMapViewUiHandler& handler = *area.Add<MiniMapViewUiHandler>();
    view.miniMapViewUiHandler = &handler;
    handler.contentSize = content;
    // The route is half as thick as on the round map because the zoom enlarges it too: 5 units at
    // a zoom of 2.5 are drawn 12.5 wide.
    AddMapContent(handler, content.Child("Origin"), 5);
    // The picture has to receive pointer events for MinimapMarkerSetter, on the same object, to
    // hear of a tap.
    handler.miniMapImage->SetRaycastTarget(true);
    handler.miniMapImage->Object().AddComponent<MinimapMarkerSetter>()->miniMapViewUiHandler = &handler;

    screen.EdgeShade();
    const auto title = screen.TitleBar("Hud Map", {&view, &MiniMapView::OnBackButton});
    title.Object().Find("Back")->AddComponent<ButtonShortcut>(Key::Escape, PadButton::East);
    title.Object().Find("Back")->AddComponent<ButtonShortcut>(Key::M, PadButton::Select);
    title.Pill().Label("Hud Map Hint");
    AddZoom(view, screen.At(Anchor::BottomStart));

    // ShowTargetPanel shows one of the two buttons at a time: the first to accept a target, the
    // second while one is tracked.
    const Kit::Box target = screen.At(Anchor::BottomEnd);
    view.locationMarkerRect = target;
    view.setMarkerButton =
        target.PrimaryButton("Hud Set Marker", {&view, &MiniMapView::SetMarker}, "near_me").Named("SetMarker");
    view.cancelButton = target.DangerButton("Hud Cancel Marker", {&view, &MiniMapView::CancelMarker}, "wrong_location")
                            .Named("CancelMarker");
}

}  // namespace NORV::Velkor
