/*
 * Builds the car tuning screen and the drift tuning dialog, and connects their controls to the
 * view's methods. The tuning screen comes from one table: AddTuningTab makes a tile and a stepper
 * for each row and files them in uiStepperMapping, through which the view later reaches them. The
 * dialog fills the view's list of sliders in the same way. No values are set here; the views do
 * that from the car's settings.
 */
#include "platform/base/enum_names.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/ui_stepper.h"
#include "ui/screens/garage/car_details.h"
#include "ui/screens/workshop/tuning/car_tuning_view.h"
#include "ui/screens/workshop/tuning/drift_tuning_view.h"

namespace NORV::Velkor {
namespace {

using Kit::Box;
namespace Space = Kit::Space;

constexpr float StepperWidth = 380, UnitWidth = 130, ValueWidth = 80, SliderWidth = 400;

// One setting's row on the tuning screen. The step is in the unit that unitKey names.
struct TuningTab {
    CarTuningType type;
    const char* icon;
    const char* unitKey;
    float step;
};

// The tiles appear in this order. A new setting needs more than a row here: Setting must have a
// case for it, or showing the screen throws, and ResetOrder must list it, or a full reset raises
// no event for it.
constexpr TuningTab TuningTabs[] = {
    {CarTuningType::RimWidth, "settings_ethernet", "Unit Inches", 0.5f},
    {CarTuningType::RimDiameter, "filter_tilt_shift", "Unit Inches", 0.5f},
    {CarTuningType::TireProfile, "trip_origin", "Unit Inches", 0.5f},
    {CarTuningType::TrackWidth, "swap_horiz", "Unit Metres", 0.01f},
    {CarTuningType::CarCamber, "architecture", "Unit Degrees", 0.5f},
    {CarTuningType::FrontSuspensionHeight, "vertical_align_bottom", "Unit Metres", 0.01f},
    {CarTuningType::RearSuspensionHeight, "vertical_align_top", "Unit Metres", 0.01f},
    {CarTuningType::CurbWeight, "fitness_center", "Unit Kilograms", 10},
    {CarTuningType::Braking, "album", "Unit Newton Metres", 50},
    {CarTuningType::SpringStiffness, "compress", "Unit Newtons Per Metre", 1000},
};

void AddTuningTab(CarTuningView& view, const TuningTab& tab, Box tiles, Box steppers) {
    const CarTuningType type = tab.type;
    const std::string name = EnumName(type);
    // The lookup creates the entry, and the lines below fill it in. The view goes through this map
    // for ranges, values and the chosen tab, so a setting that is not in it is never shown.
    UIStepperParent& parts = view.uiStepperMapping[type];
    // The type is captured by value, as each tile needs its own. The view is captured by reference
    // and has to outlive the call.
    const Action<> select{&view, [&view, type] { view.OnClickOnTuningType(type); }};
    const auto tile = tiles.NavButton(tab.icon, "Tuning " + name, select).Named(name).Pad(Space::Tight);
    parts.selectedObject = tile.SelectionMark();

    const Box row = steppers.Row().Named(name + "Stepper");
    parts.stepperObject = row;
    parts.uiStepper = AddStepperBehaviour(*row.Stepper().Width(StepperWidth));
    parts.uiStepper->step = tab.step;
    parts.uiStepper->onValueChanged.Add(&view, [&view, type](float value) { view.OnStepperChanged(type, value); });
    row.Label(tab.unitKey).Width(UnitWidth).Shadowed();
    parts.uiTweenPreset = AddSlidingPanel(row.Object());
}

// The pointer to a member says which setting the row edits. It goes both into the callback, which
// writes the setting, and into the list, from which Refresh reads it, so the two cannot drift
// apart.
void AddDriftSlider(DriftTuningView& view, Box dialog, Kit::Key key, float DriftTuningSettings::* setting) {
    const auto row = dialog.SettingRow(key);
    const Action<float> change{&view, [&view, setting](float value) { view.OnSliderValueChanged(setting, value); }};
    // These settings run from 0 to 1, and the slider starts without the car's value, which Refresh
    // puts in.
    const Ref<Slider> slider = row.Slider(0, 1, change).Named(std::string(key)).Grow(0).Width(SliderWidth);
    view.sliders.push_back({setting, slider, row.Strong().Width(ValueWidth).Centred()});
}

Ref<TabGroupHandler> AddOffOnTabs(Box row) {
    // As wide as a slider with its number, so the tabs line up with the rows above: 400 and 80,
    // with the normal space between.
    const Box bar = row.TabBar().Width(SliderWidth + Space::Normal + ValueWidth);
    const Ref<TabGroupHandler> tabs = bar.Add<TabGroupHandler>();
    // Refresh marks the tab that fits the setting, so the group must not choose one by itself.
    tabs->selectDefaultOnEnable = false;
    for (const char* key : {"Dynamic Grip Off", "Dynamic Grip On"}) {
        // Taken before the button is added, so Off gets 0 and On gets 1. OnTabSelect and Refresh
        // count on these numbers, and the order of the keys must not change.
        const int index = static_cast<int>(tabs->selectedButtons.size());
        tabs->selectedButtons.push_back(bar.Tab(key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }})->marker);
    }
    return tabs;
}

}  // namespace

void BuildCarTuningView(CarTuningView& view, Kit::Screen screen) {
    AddCameraTouchArea(screen);
    screen.EdgeShade();
    const auto bar = screen.TitleBar("Tuning", {&view, &CarTuningView::OnBack});
    view.carNameText = bar.Heading().Shadowed();
    bar.Button("Drift Tuning", {&view, &CarTuningView::OnDriftTuningBtnClick}, "gesture").Named("DriftTuning");
    screen.Body();

    const Box controls = screen.Row();
    // Holds the steppers of all the settings. OnClickOnTuningType leaves only the chosen one
    // active.
    const Box steppers = controls.Stack();
    controls.Button("Reset Tuning", {&view, &CarTuningView::ResetCurrentTuningType}, "undo").Named("Reset");
    controls.Spacer();
    controls.Button("Reset All Tuning", {&view, &CarTuningView::ResetAllTuningType}, "restart_alt").Named("ResetAll");
    controls.PrimaryButton("Apply Tuning", {&view, &CarTuningView::OnApplyBtnClick}, "check").Named("Apply");

    const Box tiles = screen.Grid(std::size(TuningTabs), Space::Tight);
    for (const TuningTab& tab : TuningTabs) AddTuningTab(view, tab, tiles, steppers);
}

void BuildDriftTuningView(DriftTuningView& view, Kit::Screen screen) {
    // The view takes its copy of the settings in OnViewCreate. Kept alive between shows, it would
    // open again with the edits that were cancelled.
    view.destroyOnHide = true;
    const auto dialog = screen.Dialog("Drift Tuning", {&view, &DriftTuningView::OnCancelBtnClick});
    AddDriftSlider(view, dialog, "Forward Grip", &DriftTuningSettings::forwardGrip);
    AddDriftSlider(view, dialog, "Steering Grip", &DriftTuningSettings::steeringGrip);
    AddDriftSlider(view, dialog, "Steering Angle", &DriftTuningSettings::steeringAngle);
    view.allowDynamicSteeringGripTabGroupHandler = AddOffOnTabs(dialog.SettingRow("Dynamic Steering Grip"));

    const Box buttons = dialog.Row().Evenly();
    buttons.Button("Reset Tuning", {&view, &DriftTuningView::OnResetBtnClick}, "restart_alt").Named("ResetDrift");
    buttons.PrimaryButton("Apply Tuning", {&view, &DriftTuningView::OnApplyBtnClick}, "check").Named("ApplyDrift");
}

}  // namespace NORV::Velkor
