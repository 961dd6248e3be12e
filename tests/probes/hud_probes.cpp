#include "driver/driver.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "probes/probes.h"
#include "ui/framework/views/base_view.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/drift_point_collection_popup.h"
#include "ui/screens/hud/game_play_car_group.h"
#include "ui/screens/hud/game_play_character_group.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/navigation_arrow_view.h"
#include "ui/screens/hud/speed_meters.h"
#include "ui/shell/message_views.h"
#include "world/data/nav_path_data.h"

namespace NORV::Testing {

namespace {

/// Whether a toast on screen lies over a part of the screen that `isPart` picks.
bool IsToastOver(const std::function<bool(Graphic&)>& isPart) {
    std::vector<PlacedGraphic> graphics;
    CanvasWalk::Collect(graphics);
    std::vector<Rect> toasts, parts;
    for (const PlacedGraphic& placed : graphics) {
        if (placed.state.alpha < 0.05f || placed.graphic->Alpha() < 0.05f) continue;
        if (placed.graphic->GetComponentInParent<Velkor::ToastMessageView>()) toasts.push_back(placed.ScreenRect());
        if (isPart(*placed.graphic)) parts.push_back(placed.ScreenRect());
    }
    return std::ranges::any_of(toasts, [&](const Rect& toast) {
        return std::ranges::any_of(parts, [&](const Rect& part) { return toast.Overlaps(part); });
    });
}

}  // namespace

void AddHudProbes(Driver& driver) {
    using namespace Velkor;
    const auto hud = [] { return ViewManagerOf(ViewLayer::Gameplay)->GetView<GamePlayView>(); };
    const auto car = [] { return Asset<VehicleScene>()->PlayerVehicle(); };
    driver.AddProbe("hud.throttle", [car] { return car()->inputs.throttle; });
    driver.AddProbe("hud.steer", [car] { return car()->inputs.steer; });
    driver.AddProbe("hud.repairPulses",
                    [hud] { return hud()->gamePlayCarItemGroup->IsRepairButtonAnimationPlaying(); });
    driver.AddProbe("hud.canRecall",
                    [hud] { return hud()->gamePlayCharacterItemGroup->recallCarButton->IsInteractable(); });
    driver.AddProbe("hud.resetShown", [hud] {
        return std::ranges::any_of(hud()->gamePlayCarItemGroup->carResetButtons,
                                   [](const Ref<SceneObject>& button) { return button->IsActive(); });
    });
    // The controls of the HUD that the open emote panel and they lie over each other, by name; blank while it is closed
    // or meets none.
    driver.AddProbe("hud.emotes_cover", [hud] {
        const GamePlayCharacterGroup& group = *hud()->gamePlayCharacterItemGroup;
        if (!group.emotePanel->IsActive() || group.emoteSlots.empty()) return std::string();
        Ref<SceneObject> panel = group.emoteSlots.front().item;
        while (panel->Parent() != group.emotePanel) panel = panel->Parent();
        const Rect box = RectTransform::Of(*panel).WorldRect();
        Ref<SceneObject> screen = hud()->ObjectRef();
        while (screen->Parent()) screen = screen->Parent();
        std::string covered;
        for (const Ref<Selectable>& control : screen->GetComponentsInChildren<Selectable>()) {
            SceneObject& button = control->Object();
            if (button.IsChildOf(group.emotePanel) || !RectTransform::Of(button).WorldRect().Overlaps(box)) continue;
            covered += (covered.empty() ? "" : " ") + button.Name();
        }
        return covered;
    });
    // The canvas units between the drift's hold bar and the ink of the word beneath it that says whether the drift was
    // kept; null while the word does not show.
    driver.AddProbe("hud.drift_outcome_clearance", []() -> Driver::Value {
        const Ref<DriftPointCollectionPopup> popup = Scenes::FindFirst<DriftPointCollectionPopup>();
        if (!popup || !popup->outcomeText->Object().IsActive()) return nullptr;
        RectTransform& word = RectTransform::Of(popup->outcomeText->Object());
        const float inkTop = word.LocalToWorld().Around(popup->outcomeText->InkRect()).Max().y;
        return (RectTransform::Of(popup->driftSlider->Object()).WorldRect().y - inkTop) / Canvas::ScaleFactor();
    });
    driver.AddProbe("hud.routePoints", [] { return Asset<NavPathData>()->Value().uiPath.size(); });
    // The controls on screen that the arrow that leads the way, its ring or its distance lies over, by name; blank
    // while it meets none or does not show.
    driver.AddProbe("hud.arrow_over_controls", [] {
        std::vector<PlacedGraphic> graphics;
        CanvasWalk::Collect(graphics);
        const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
        std::vector<Rect> arrow;
        for (const PlacedGraphic& placed : graphics) {
            if (placed.state.alpha < 0.05f || placed.graphic->Alpha() < 0.05f) continue;
            if (placed.graphic->GetComponentInParent<NavigationArrowView>()) arrow.push_back(placed.ScreenRect());
        }
        std::string covered;
        for (const PlacedGraphic& placed : graphics) {
            const Ref<Selectable> control = placed.graphic->GetComponent<Selectable>();
            if (!control || placed.state.alpha < 0.05f) continue;
            const Rect rect = placed.ScreenRect();
            if (rect.width * rect.height > screen.x * screen.y / 4) continue;
            if (std::ranges::none_of(arrow, [&](const Rect& part) { return part.Overlaps(rect); })) continue;
            covered += (covered.empty() ? "" : " ") + control->Object().Name();
        }
        return covered;
    });
    // Whether a toast on screen lies over the arrow that leads the way, its ring or its distance; or over the speed.
    driver.AddProbe("hud.toast_over_arrow", [] {
        return IsToastOver(
            [](Graphic& part) { return static_cast<bool>(part.GetComponentInParent<NavigationArrowView>()); });
    });
    // Whether a toast on screen lies over a control, such as a popup's buttons.
    driver.AddProbe("toast.over_controls", [] {
        return IsToastOver([](Graphic& part) { return static_cast<bool>(part.GetComponentInParent<Selectable>()); });
    });
    // Whether a toast on screen lies over what a popup with a scrim shows, such as a summary's reward card.
    driver.AddProbe("toast.over_popup", [] {
        std::vector<PlacedGraphic> graphics;
        CanvasWalk::Collect(graphics);
        const std::set<const BaseView*> popups = PopupsWithScrims(graphics);
        return IsToastOver([&popups](Graphic& part) {
            const Ref<BaseView> view = part.GetComponentInParent<BaseView>();
            return view && popups.contains(view.Get()) && part.Object().Name() != "Scrim";
        });
    });
    driver.AddProbe("hud.toast_over_speed", [] {
        return IsToastOver([](Graphic& part) {
            return part.GetComponentInParent<AnalogMeterController>() ||
                   part.GetComponentInParent<DigitalMeterController>();
        });
    });
}

}  // namespace NORV::Testing
