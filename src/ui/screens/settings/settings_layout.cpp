/*
 * Builds the settings screen: a column of tabs at the side and a stack of pages, each with its own
 * panel component. The builders create the controls and hand their references to the panel's
 * public fields, while reading, storing and applying values is left to the panels. The two sides
 * are tied together by order alone, since a tab's index is what a panel converts to an enum value
 * or an on/off choice. Reordering tabs or options here therefore changes what gets stored.
 */
#include "ui/framework/views/view_registry.h"
#include "ui/screens/settings/account_settings_view.h"
#include "ui/screens/settings/settings_views.h"
#include "ui/shell/social_media_utils.h"

namespace NORV::Velkor {
namespace {

using Keys = std::initializer_list<Kit::Key>;

// Choices and slider rows share one width, so the controls line up down the page.
constexpr float ControlWidth = 720;
constexpr float PercentWidth = 96;
constexpr float LeastCharacterSensitivity = 0.1f;

// Turns a setting's label into an object name: "Frame Rate" becomes "FrameRate", and its second
// tab is then named "FrameRate1".
std::string ObjectName(std::string setting) {
    std::erase(setting, ' ');
    return setting;
}

Kit::Piece<Kit::TabButton> AddTab(Kit::Box strip, Ref<TabGroupHandler> tabs, Kit::Key key, Kit::IconName icon = {}) {
    // Read before the marker is added below, so it equals the new tab's place in the list: with
    // two tabs present the third gets 2. The click handler keeps its own copy of the number.
    const int index = static_cast<int>(tabs->selectedButtons.size());
    const auto tab = strip.Tab(key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }}, icon);
    tabs->selectedButtons.push_back(tab->marker);
    return tab;
}

/// Its tabs are named after the setting and their index: "Quality2".
Ref<TabGroupHandler> AddChoice(Kit::Box page, const std::string& name, Keys options = {"Setting On", "Setting Off"}) {
    const Kit::Box strip = page.SettingRow("Setting " + name).TabBar().Width(ControlWidth);
    const Ref<TabGroupHandler> tabs = strip.Add<TabGroupHandler>();
    // The panel's Load highlights the tab that matches the stored setting, so the group should not
    // pick one by itself.
    tabs->selectDefaultOnEnable = false;
    for (const Kit::Key option : options) {
        // Has to be read before AddTab, which makes the list one longer.
        const size_t index = tabs->selectedButtons.size();
        AddTab(strip, tabs, option).Named(fmt::format("{}{}", ObjectName(name), index)).Pad(Kit::Space::Tight, 0);
    }
    return tabs;
}

// The percent label is built only if the caller gives somewhere to put it; the panel must then
// fill in its text. The slider grows into whatever width the label leaves.
Ref<Slider> AddSlider(Kit::Box page, const std::string& name, Ref<Text>* percent = nullptr, float min = 0,
                      float max = 1) {
    const Kit::Box row = page.SettingRow("Setting " + name).Row().Width(ControlWidth);
    const auto slider = row.Slider(min, max).Named(ObjectName(name)).Grow();
    if (percent) *percent = row.Strong().Width(PercentWidth).Centred().Unmirrored();
    return slider;
}

// Each list of options follows the order of the enum it is cast to: choosing "Language English"
// stores GameLanguageCode(1). The minimap uses the default pair, where the first tab means on.
void BuildGamePlay(GamePlaySettingView& view, Kit::Box page) {
    view.language = AddChoice(page, "Language", {"Language Arabic", "Language English"});
    view.speedUnit = AddChoice(page, "Speed Unit", {"Setting KMPH", "Setting MPH"});
    view.showMiniMap = AddChoice(page, "Minimap");
    view.metertype = AddChoice(page, "Meter", {"Setting Digital", "Setting Analog"});
}

void BuildControls(ControlSettingView& view, Kit::Box page) {
    page.Section("Setting Driving");
    view.gameControl = AddChoice(page, "Steering", {"Setting Wheel", "Setting Buttons", "Setting Tilt"});
    // The hints stand in the same order as the steering tabs, because ShowValues shows the hint
    // whose index equals the selected tab.
    for (const Kit::Key hint : {"Setting Wheel Hint", "Setting Buttons Hint", "Setting Tilt Hint"}) {
        view.selectedView.push_back(page.Caption(hint).AlignSelf(Align::End));
    }
    // This slider works in whole percent, 10 to 100, whereas the character sliders below run from
    // 0.1 to 1 and are multiplied by 100 for their labels. All three thus read from 10 to 100 %.
    view.sensitivity = AddSlider(page, "Sensitivity", &view.sensitivityText, 10, 100);
    view.transMission = AddChoice(page, "Transmission", {"Setting Automatic", "Setting Manual"});
    view.accelerationPaddle = AddChoice(page, "Pedal", {"Setting Static", "Setting Progressive"});
    page.SettingRow("Setting Drift")
        .Button("Setting Adjust", {&view, &ControlSettingView::OnCustomizeControl}, "tune")
        .Named("DriftTuning")
        .Width(ControlWidth);
    page.Section("Setting On Foot");
    view.characterCameraSlider = AddSlider(page, "Camera", &view.characterCameraSliderText, LeastCharacterSensitivity);
    view.characterRotationSlider =
        AddSlider(page, "Rotation", &view.characterRotationSliderText, LeastCharacterSensitivity);
}

void BuildGraphics(GraphicsSettingView& view, Kit::Box page) {
    constexpr Kit::Key Low = "Setting Low", Medium = "Setting Medium", High = "Setting High", Ultra = "Setting Ultra";
    view.graphicsQuality = AddChoice(page, "Quality", {Low, Medium, High, Ultra});
    view.resolution = AddSlider(page, "Resolution");
    view.fpsQuality = AddChoice(page, "Frame Rate", {Low, Medium, High, Ultra});
    view.textureResolution = AddChoice(page, "Textures", {Low, Medium, High});
    // "Off" comes first here, so Low is index 1 in this row but 0 in the others. The list can't be
    // swapped for the one used by textures.
    view.shadowResolution = AddChoice(page, "Shadows", {"Setting Off", Low, Medium, High, Ultra});
    page.Section("Setting Effects");
    view.toneMap = AddChoice(page, "Tone Map");
    view.lut = AddChoice(page, "Colour Grading");
    view.bloom = AddChoice(page, "Bloom");
    view.vignet = AddChoice(page, "Vignette");
    view.fps = AddChoice(page, "Show FPS");
}

void BuildSound(SoundSettingView& view, Kit::Box page) {
    view.master = AddSlider(page, "Master Volume");
    view.music = AddSlider(page, "Music Volume");
    view.sfx = AddSlider(page, "Effects Volume");
    view.engine = AddSlider(page, "Engine Volume");
}

// Also enters the provider in the map that AccountSettingsView goes through when shown; a provider
// without a row here has no buttons to switch. The provider is captured by value, as the handlers
// run long after this call has returned.
void AddProvider(AccountSettingsView& view, Kit::Box page, ProfileType provider, Kit::Key key, Kit::IconName icon) {
    const std::string name(EnumName(provider));
    const Kit::Box row = page.SettingRow(key, icon);
    const Action<> link{&view, [&view, provider] { view.Link(provider); }};
    const Action<> unlink{&view, [&view, provider] { view.SignOut(provider); }};
    // Both buttons are built side by side, and SetAccountButtons later leaves one of the two
    // active.
    view.providerButtons[provider] = {
        row.Button("Setting Link", link, "link").Named("Link" + name).Width(Kit::Measure::Narrow),
        row.Button("Setting Unlink", unlink, "link_off").Named("Unlink" + name).Width(Kit::Measure::Narrow)};
}

void BuildAccount(AccountSettingsView& view, Kit::Box page) {
    page.Section("Setting Sign In");
    page.Paragraph("Setting Sign In Hint").Tinted(Kit::Palette::Muted);
    AddProvider(view, page, ProfileType::Email, "Setting Email", "email");
    AddProvider(view, page, ProfileType::GameService, "Setting Game Service", "videogame_asset");
    page.Section("Delete Account");
    const Kit::Box row = page.Row(Kit::Space::Wide);
    row.Paragraph("Setting Delete Hint").Tinted(Kit::Palette::Muted).Grow();
    // The request and delete buttons share the row; ShowDeletionState decides which of them is
    // seen.
    view.requestToDelete =
        row.DangerButton("Setting Request Deletion", {&view, &AccountSettingsView::RequestToDeleteAccount})
            .Named("RequestDeletion")
            .Width(Kit::Measure::Narrow);
    view.deletePlayer = row.DangerButton("Delete Account", {&view, &AccountSettingsView::DeletePlayerAccount})
                            .Named("DeleteAccount")
                            .Width(Kit::Measure::Narrow);
}

// Pairs each side tab with a page. Every Add appends one entry to the group's list of views and
// one to its list of buttons, so equal indexes belong together.
struct Pages {
    Kit::Box strip, stack;
    Ref<TabGroupHandler> tabs;

    template <class Panel>
    Ref<SceneObject> Add(const std::string& name, Kit::IconName icon, void (*build)(Panel&, Kit::Box)) const {
        // Pages start hidden and the tab group brings up the chosen one. For the panels derived
        // from SettingPanel this matters beyond looks, as being enabled loads the values and being
        // disabled applies them.
        const Kit::Box page = stack.Column().Named(name + "Page").Hidden();
        // The panel type is deduced from the builder's first parameter, so passing BuildSound
        // creates a SoundSettingView. The component sits on the page itself, outside the scroll
        // area that holds its controls.
        const Ref<Panel> panel = page.Add<Panel>();
        build(*panel, page.Scroll());
        tabs->selectedView.push_back(panel);
        return AddTab(strip, tabs, "Setting " + name, icon).Named(name + "Tab");
    }
};

void BuildGameSettingsView(GameSettingsView& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Settings", {&view, &GameSettingsView::OnBack});
    const Kit::Box body = screen.Body();
    const Kit::Box side = body.Column().Width(Kit::Measure::Narrow);
    const Kit::Box strip = side.TabColumn();
    side.Spacer();
    AddSocialLinks(side.Row());

    const Pages pages{strip, body.Panel().Grow().Stack().Grow(), strip.Add<TabGroupHandler>()};
    pages.tabs->parentView = &view;
    // A change of language rebuilds the screen, which then opens on the first page again: that of the language.
    pages.Add("Game", "flag", BuildGamePlay);
    pages.Add("Controls", "gamepad", BuildControls);
    pages.Add("Graphics", "brightness_6", BuildGraphics);
    pages.Add("Sound", "volume_up", BuildSound);
    // The tab is kept because GameSettingsView hides it during gameplay.
    view.accountTabButton = pages.Add("Account", "person", BuildAccount);
}

}  // namespace

void RegisterSettingsViews() {
    RegisterView({ViewLayer::Global}, BuildGameSettingsView);
}

}  // namespace NORV::Velkor
