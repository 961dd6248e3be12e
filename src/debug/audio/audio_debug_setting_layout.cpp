/*
 * Builds the audio debug panel: a title bar, a row of tabs, four stacked sections and a copy
 * button. Each control is stored in a field of the view, which later fills it with values and
 * attaches the slider, dropdown and switch handlers; the buttons are bound here. The sections
 * share one stack, and the tabs choose between them by index, so tabs and sections must be built
 * in the same order.
 */
#include "debug/audio/audio_debug_views.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "ui/framework/views/view_registry.h"

namespace NORV::Velkor {
namespace {

constexpr float PanelWidth = 980;
constexpr float SliderWidth = 520;

struct Range {
    float min, max;
};

// When `group` is given, the whole row gets a canvas group, so that the view can dim and lock the
// label and the slider together. The engine's rows go without one.
Ref<Slider> SliderRow(Kit::Box column, std::string_view label, Range range, Ref<CanvasGroup>* group = nullptr) {
    const auto row = column.SettingRow("");
    row->SetPlainText(label);
    if (group) *group = Kit::Box(row.Object()).Add<CanvasGroup>();
    return row.Slider(range.min, range.max).Width(SliderWidth);
}

// Appends the section to `settingsRect`, so the order of the calls decides the index by which
// OpenPanel finds it.
Kit::Box Section(Kit::Box stack, AudioDebugSettingView& view, std::string_view name) {
    const auto scroll = stack.Scroll(Kit::Space::Tight).Named(std::string(name));
    view.settingsRect.push_back(&scroll.Object());
    // The first section shows at first.
    scroll.Object().SetActive(view.settingsRect.size() == 1);
    return Kit::Box(scroll.Content());
}

Kit::Box ButtonGrid(Kit::Box section, std::string_view caption) {
    section.Caption().Literal(caption);
    return section.Grid(3, Kit::Space::Tight).Named(std::string(caption));
}

}  // namespace

void BuildAudioDebugSettingView(AudioDebugSettingView& view, Kit::Screen screen) {
    const auto panel = screen.Panel().Named("AudioDebugPanel").Width(PanelWidth).AlignSelf(Align::Start).Grow();
    const Kit::Box bar = panel.Row().Height(Kit::TouchTarget);
    const Kit::Box heading = bar.Column(0).Grow();
    heading.Heading().Literal("Car Audio");
    view.engineNameText = heading.Caption();
    bar.IconButton("close", {&view, [&view] { view.ClosePanel(); }}).Named("CloseAudioDebug");

    const Kit::Box tabs = panel.Row(Kit::Space::Tight).Evenly();
    // The order must follow the Section calls below: index 2 opens the supercharger's section
    // because that is the third one added.
    const char* names[] = {"Engine", "Turbo", "Supercharger", "Limiter"};
    for (int index = 0; index < 4; ++index) {
        // `index` is captured by value, as the loop has moved on by the time a tab is pressed.
        const auto tab = tabs.Button("", {&view, [&view, index] { view.OpenPanel(index); }})
                             .Named(std::string(names[index]) + "Tab");
        tab->label->SetPlainText(names[index]);
    }

    const Kit::Box stack = panel.Stack().Grow();
    const Kit::Box engine = Section(stack, view, "EngineSettings");
    view.engineVolumeSlider = SliderRow(engine, "Volume", {0, 1});
    view.enginePitchSlider = SliderRow(engine, "Pitch", {0.5f, 2});
    view.engineAggressivenessSlider = SliderRow(engine, "Aggressiveness", {0, 1});
    // The grid stays empty here; the view adds one button for each known sound once it has the car
    // audio data.
    view.engineList = &ButtonGrid(engine, "Engines").Object();

    const Kit::Box turbo = Section(stack, view, "TurboSettings");
    view.turboMasterVolSlider = SliderRow(turbo, "Turbo Volume", {0, 1}, &view.turboMasterVolGroup);
    view.turboLoopVolSlider = SliderRow(turbo, "Turbo Loop Volume", {0, 1}, &view.turboLoopVolGroup);
    turbo.DangerButton("", {&view, &AudioDebugSettingView::RemoveTurbo})
        .Named("RemoveTurbo")
        ->label->SetPlainText("Remove Turbo");
    view.turboList = &ButtonGrid(turbo, "Turbos").Object();

    const Kit::Box charger = Section(stack, view, "SuperchargerSettings");
    view.scMasterVolSlider = SliderRow(charger, "Supercharger Volume", {0, 1}, &view.scMasterVolGroup);
    // Despite the field's name this slider sets the pitch, hence the range from 0.5 to 2; its
    // handler writes the supercharger's pitch.
    view.scLoopVolSlider = SliderRow(charger, "Supercharger Pitch", {0.5f, 2}, &view.scLoopVolGroup);
    charger.DangerButton("", {&view, &AudioDebugSettingView::RemoveSuperCharger})
        .Named("RemoveSupercharger")
        ->label->SetPlainText("Remove Supercharger");
    view.superchargerList = &ButtonGrid(charger, "Superchargers").Object();

    const Kit::Box limiter = Section(stack, view, "LimiterSettings");
    const auto limiterRow = limiter.SettingRow("");
    limiterRow->SetPlainText("Rev Limiter");
    view.engineRpmLimiterDropdown = limiterRow.Dropdown().Width(SliderWidth).Named("LimiterType");
    // The handlers go by position: 0 is the limiter based on rpm, 1 the one based on the curve. A
    // change of order here would swap them.
    view.engineRpmLimiterDropdown->SetOptions({"Cut At Maximum", "Bounce On Curve"});
    const Kit::Box curve = limiter.Column(Kit::Space::Tight).Named("CurveLimiter");
    // Holds the three sliders that matter to the curve alone, so that the view can hide them
    // together when the other limiter is chosen.
    view.limiterSegmentObject = &curve.Object();
    view.limiterDeviationSlider = SliderRow(curve, "Bounce Depth", {0.7f, 0.99f});
    view.limiterAtActiveSlider = SliderRow(curve, "Bounce Speed On Throttle", {1, 100});
    view.limiterAtRestSlider = SliderRow(curve, "Bounce Speed At Rest", {1, 100});
    const auto flameRow = limiter.SettingRow("");
    flameRow->SetPlainText("Flames At The Limiter");
    // Starts hidden and follows the switch through OnFlameToggleChange.
    view.flameToggleOnObj = &flameRow.Icon("local_fire_department").Tinted(Kit::Palette::Drifter).Hidden().Object();
    view.flameToggle = flameRow.Switch().Named("FlameToggle");

    panel.Row()
        .Justify(Align::End)
        .PrimaryButton("", {&view, &AudioDebugSettingView::CopyAllSettings}, "content_copy")
        .Named("CopyAllSettings")
        ->label->SetPlainText("Copy All Settings");
}

}  // namespace NORV::Velkor
