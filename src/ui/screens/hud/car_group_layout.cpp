/*
 * Builds the part of the driving screen that belongs to the car: camera touch area, meters,
 * driving controls and button clusters. AddCarGroup makes the group and calls AddClusters twice,
 * for phone and tablet, which differ only in button length. Each call returns its own Clusters,
 * while the police, reset and drone buttons of both go into lists shared by the group.
 */
#include "platform/canvas/canvas_tweens.h"
#include "ui/framework/widgets/button_emitters.h"
#include "ui/screens/hud/game_play_car_group.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/tutorial/tutorial_lesson_lock.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
using Group = GamePlayCarGroup;

constexpr float PulseSeconds = 0.4f;

void AddRepairButton(Group& group, Group::Clusters& clusters, Kit::Box row, float length) {
    const auto button = Hud::RoundButton(row, "Repair", {}, {&group, &Group::OnRepair}, length);
    LockDuringLessons(button.Object());
    // The button itself gets no icon; the wrench is a separate symbol, so that it can be tinted
    // and pulsed on its own.
    const auto wrench = Hud::Symbol(button, "build", length / 2).Tinted(Colors::White.WithAlpha(0.3f));
    clusters.carRepairImage = wrench;
    // Grows to 1.14 in 0.4 seconds and shrinks back in the next 0.4, so a full beat takes 0.8
    // seconds and repeats until stopped.
    clusters.carRepairButtonScaleAnimation = button.Add<TweenAnimation>([](SceneObject& object) {
        return Tweens::Scale(&object, 1.14f, PulseSeconds)
            .SetEase(Ease::InOutSine)
            .SetLoops(EndlessLoops, LoopType::Yoyo);
    });
    clusters.carRepairButtonColorAnimation = wrench.Add<TweenAnimation>([](SceneObject& object) {
        // The graphic is looked up once, when the tween is made, and not at each step of the
        // colour.
        const auto tint = [icon = object.GetComponent<Graphic>()](Color color) { icon->SetColor(color); };
        return Tweens::Value(&object, Kit::Palette::Accent, Kit::Palette::Bad, PulseSeconds, tint)
            .SetLoops(EndlessLoops, LoopType::Yoyo);
    });
}

void AddPoliceButtons(Group& group, Kit::Box row, float length) {
    // Has no click action: the horn sounds from press to release, while the siren and the flasher
    // below switch over at each click.
    const auto horn = Hud::RoundButton(row, "Horn", "campaign", {}, length);
    horn->onPress.Add(&group, &Group::PlayPoliceHorn);
    horn->onRelease.Add(&group, &Group::StopPoliceHorn);
    group.policeButtons.push_back(horn);
    group.policeButtons.push_back(
        Hud::RoundButton(row, "Siren", "surround_sound", {&group, &Group::TogglePoliceSiren}, length));
    group.policeButtons.push_back(
        Hud::RoundButton(row, "Flasher", "local_police", {&group, &Group::TogglePoliceFlasher}, length));
}

// Runs once per size, so the group's lists end up with buttons of both: six police buttons, two
// for reset and two for the drone.
Group::Clusters AddClusters(Group& group, Kit::Box layer, float length) {
    Group::Clusters clusters;
    const Kit::Box lights = layer.Row(Hud::LightSpacing).Pinned(Anchor::TopStart, {Hud::LightsStart, Hud::Edge});
    const auto addLight = [&](const char* name, Kit::IconName icon, void (Group::*toggle)()) {
        return Hud::Highlight(Hud::RoundButton(lights, name, icon, {&group, toggle}, length));
    };
    clusters.leftItems = lights;
    clusters.selectedLeftIndicator = addLight("LeftIndicator", "west", &Group::OnLeftIndication);
    clusters.selectedParkingLight = addLight("Hazard", "warning_amber", &Group::OnParkingLight);
    clusters.selectedRightIndicator = addLight("RightIndicator", "east", &Group::OnRightIndication);
    clusters.selectedFullLight = addLight("Headlights", "highlight", &Group::OnFullLight);

    const Kit::Box tools = layer.Column().AlignItems(Align::End);
    // Measured with the standard button length and not with the length passed in, so both sizes
    // start at the same height.
    clusters.rightItems = tools.Pinned(Anchor::TopEnd, {Hud::Edge, Hud::Edge + Hud::ButtonLength + Kit::Space::Normal});
    const Kit::Box row = tools.Row();
    group.carResetButtons.push_back(
        Hud::RoundButton(row, "Reset", "restart_alt", {&group, &Group::OnCarReset}, length).Hidden());
    // Goes straight to the gameplay view, so group.gamePlayView has to be set before this runs, as
    // AddCarGroup does.
    const auto drone =
        Hud::RoundButton(row, "Drone", "flight", {group.gamePlayView, &GamePlayView::OnDroneControlView}, length);
    LockDuringLessons(drone.Object());
    group.droneBtns.push_back(drone);
    AddRepairButton(group, clusters, row, length);
    AddPoliceButtons(group, tools.Row(), length);
    return clusters;
}

}  // namespace

Ref<GamePlayCarGroup> AddCarGroup(Kit::Box hud, GamePlayView& view) {
    const Kit::Box layer = Hud::Layer(hud, "CarGroup");
    Group& group = *layer.Add<Group>();
    group.gamePlayView = &view;
    // Invisible, but it has to be a raycast target to receive touches for the camera.
    Hud::Shape(layer.Overlay().Named("CameraArea"), Colors::Clear)->SetRaycastTarget(true);
    layer.Object().Find("CameraArea")->AddComponent<CameraTouchToggleHelper>();

    // Both meters are built and entered by type; the digital one starts hidden, so the analog one
    // shows first.
    view.meterTypes[GameMeterType::AnalogMeter] = AddAnalogMeter(layer);
    view.meterTypes[GameMeterType::DigitalMeter] = AddDigitalMeter(layer).Hidden();
    group.gamePlayControls = AddDrivingControls(layer, group);
    group.phone = AddClusters(group, layer, Hud::ButtonLength);
    group.tablet = AddClusters(group, layer, Kit::TouchTarget);
    return &group;
}

}  // namespace NORV::Velkor
