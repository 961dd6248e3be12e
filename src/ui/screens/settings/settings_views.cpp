/*
 * Connects the controls of each settings panel to the shared settings record. On enabling, a panel
 * copies the record into its controls; from then on each handler writes through Store, which marks
 * the panel dirty if the value differs, and closing a dirty panel calls Apply once. Graphics
 * differs in that the chosen quality's default preset limits what may be stored, and a refused
 * control is put back to the value in effect. Sound and language changes are also announced at
 * once, without waiting for the panel to close.
 */
#include "ui/screens/settings/settings_views.h"

#include <cmath>

#include "camera_character/data/character_events.h"
#include "core/data/game_state.h"
#include "platform/base/text_format.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

class DriftTuningView;

namespace {

/// The first tab of a two-way choice means "on".
constexpr int OnTab = 0, OffTab = 1;
constexpr char AboveQuality[] = "Texture Quality Is Higher Than Graphics";

// A flag needs its own overload because the order of the tabs is reversed: true must give tab 0,
// while a plain cast to int would give 1.
void Highlight(const Ref<TabGroupHandler>& tabs, bool isOn) {
    tabs->HighlightSelectedTab(isOn ? OnTab : OffTab);
}

// Works only where the tabs stand in the order of the enum's values, counted from 0.
template <Enumeration T>
void Highlight(const Ref<TabGroupHandler>& tabs, T value) {
    tabs->HighlightSelectedTab(static_cast<int>(value));
}

void Refuse(const char* reason) {
    GlobalUI()->ShowToastMessageView(reason, MessageType::Error);
}

}  // namespace

void GameSettingsView::OnViewShown() {
    // Checked on every showing, since the same screen can be opened in or out of gameplay.
    accountTabButton->SetActive(Asset<GameStateScriptableData>()->Value().gameState != GameState::Gameplay);
}

// The flag is cleared first, so that it counts only what changes while this page is open.
void SettingPanel::OnEnable() {
    m_IsDirty = false;
    Load();
}

void SettingPanel::OnDisable() {
    // The flag is reset before Apply runs, so one round of changes is applied once, and a page
    // that was only looked at applies nothing.
    if (std::exchange(m_IsDirty, false)) Apply();
}

void GraphicsSettingView::OnViewCreate() {
    Asset(Events::UpdatedGameGraphics)->AddListener(this, &GraphicsSettingView::OnUpdatedGraphics);
    graphicsQuality->onTabSelect.Add(this, &GraphicsSettingView::OnGraphicsQualityChange);
    resolution->onValueChanged.Add(this, &GraphicsSettingView::OnChangeResolution);
    fpsQuality->onTabSelect.Add(this, [this](int tab) { Store(Preset().fpsQuality, GameFpsQuality(tab)); });
    fps->onTabSelect.Add(this, [this](int tab) { Store(Preset().isFps, tab == OnTab); });
    BindCappedLevel(textureResolution, &GraphicPreset::textureResolution, AboveQuality);
    BindCappedLevel(shadowResolution, &GraphicPreset::shadowResolution,
                    "Can't change shadow resolution on this graphics quality");
    BindEffect(toneMap, &GraphicPreset::isToneMap, "Can't start tone map on this graphics quality");
    BindEffect(lut, &GraphicPreset::isLut, "Can't start Lut on this graphics quality");
    BindEffect(bloom, &GraphicPreset::isBloom, "Can't start Bloom on this graphics quality");
    BindEffect(vignet, &GraphicPreset::isVignet, "Can't start Vignet on this graphics quality");
}

void GraphicsSettingView::Load() {
    const GraphicQuality quality = Settings().graphicsConfig.activeGraphicQuality;
    // The caps belong to the active quality, so they are fetched again on each load. A quality
    // with no entry gets a default-constructed preset as its caps.
    m_DefaultGraphicPreset = m_Defaults->Value().defaultGraphicPresets.ValueOr(quality, {});
    const GraphicPreset& preset = Preset();
    Highlight(graphicsQuality, quality);
    Highlight(textureResolution, preset.textureResolution);
    Highlight(fpsQuality, preset.fpsQuality);
    Highlight(shadowResolution, preset.shadowResolution);
    Highlight(toneMap, preset.isToneMap);
    Highlight(lut, preset.isLut);
    Highlight(bloom, preset.isBloom);
    Highlight(vignet, preset.isVignet);
    Highlight(fps, preset.isFps);
    // Set without notifying, or filling the slider would run OnChangeResolution as if the player
    // had moved it.
    resolution->SetValueWithoutNotify(preset.resolution);
}

// The active preset was changed outside Store, so the controls are reloaded and the panel is
// marked by hand; otherwise closing it would not apply the new graphics.
void GraphicsSettingView::OnUpdatedGraphics() {
    Load();
    MarkDirty();
}

// Any quality may be chosen: the device's own is only where a new player starts, and a player who wants a finer
// picture at fewer frames may have it.
void GraphicsSettingView::OnGraphicsQualityChange(int index) {
    GraphicQuality& active = Settings().graphicsConfig.activeGraphicQuality;
    const auto chosen = GraphicQuality(index);
    // The old value is compared after the new one is written, so listeners already find the chosen
    // quality in the record. Tapping the current quality raises nothing. The panel isn't marked
    // dirty here; that happens in OnUpdatedGraphics.
    if (std::exchange(active, chosen) != chosen) Asset<UpdateGraphicsScriptableEvent>()->Raise(chosen);
}

// A refusal shows the value that is in effect, which may lie below the cap.

void GraphicsSettingView::OnChangeResolution(float value) {
    // With a cap of 0.8 and 0.6 in effect, 0.7 is stored, while 0.9 brings the message and sends
    // the slider back to 0.6. A value above the cap that is already in effect passes without a
    // message.
    if (value <= m_DefaultGraphicPreset.resolution) return Store(Preset().resolution, value);
    if (value != Preset().resolution) Refuse("Can't change resolution on this graphics quality");
    resolution->SetValueWithoutNotify(Preset().resolution);
}

template <class Level>
void GraphicsSettingView::BindCappedLevel(Ref<TabGroupHandler> tabs, Level GraphicPreset::* level,
                                          const char* refusal) {
    // Captures by value, since the handler outlives this call. The refusal is kept as a bare
    // pointer and so must be a string that lives as long, such as a literal.
    tabs->onTabSelect.Add(this, [=, this](int tab) {
        // Tested before the cap, so tapping the level in effect never brings a refusal. After that
        // the enum's order decides: with level 0 in effect and a cap of 1, tab 1 is stored, and
        // tab 2 is refused and the highlight returns to tab 0.
        if (Level(tab) == Preset().*level) return;
        if (Level(tab) <= m_DefaultGraphicPreset.*level) return Store(Preset().*level, Level(tab));
        Refuse(refusal);
        Highlight(tabs, Preset().*level);
    });
}

void GraphicsSettingView::BindEffect(Ref<TabGroupHandler> tabs, bool GraphicPreset::* effect, const char* refusal) {
    tabs->onTabSelect.Add(this, [=, this](int tab) {
        if ((tab == OnTab) == Preset().*effect) return;
        // Switching off is always allowed; switching on needs the quality's own preset to have the
        // effect.
        if (tab == OffTab || m_DefaultGraphicPreset.*effect) return Store(Preset().*effect, tab == OnTab);
        Refuse(refusal);
        // Only an attempt to switch on gets this far, and the first test has shown that the effect
        // is off, so the highlight goes back to off.
        Highlight(tabs, false);
    });
}

void SoundSettingView::OnViewCreate() {
    BindVolume(*master, &SoundConfig::master);
    BindVolume(*music, &SoundConfig::music);
    BindVolume(*sfx, &SoundConfig::sfx);
    BindVolume(*engine, &SoundConfig::engine);
}

void SoundSettingView::BindVolume(Slider& slider, float SoundConfig::* volume) {
    slider.onValueChanged.Add(this, [this, volume](float value) {
        Store(Settings().soundConfig.*volume, value);
        // Raised on each movement, so the change can be heard while dragging. Saving waits for
        // Apply.
        Asset(Events::GameSoundChanges)->Raise();
    });
}

void SoundSettingView::Load() {
    const SoundConfig& sound = Settings().soundConfig;
    master->SetValueWithoutNotify(sound.master);
    music->SetValueWithoutNotify(sound.music);
    sfx->SetValueWithoutNotify(sound.sfx);
    engine->SetValueWithoutNotify(sound.engine);
}

void SoundSettingView::Apply() {
    const auto logAnswer = [](const UpdateUserDataResult*, const BackendError* error) { LogSettingsSaved(!error); };
    // Hands over the whole settings record, not just the volumes. The answer is only logged, and a
    // null error counts as success.
    m_Settings->UpdateData(Settings(), {this, logAnswer});
}

void ControlSettingView::OnViewCreate() {
    transMission->onTabSelect.Add(
        this, [this](int tab) { Store(Settings().controlConfig.isAutoTransmission, tab == OnTab); });
    accelerationPaddle->onTabSelect.Add(
        this, [this](int tab) { Store(Settings().controlConfig.paddleType, PaddleType(tab)); });
    gameControl->onTabSelect.Add(this, [this](int tab) {
        Store(Settings().controlConfig.gameControlType, GameControlType(tab));
        // The hint depends on the selected tab, so the group must already report the new index
        // when it calls this handler.
        ShowValues();
    });
    sensitivity->onValueChanged.Add(this, [this](float value) {
        // The fraction is cut off, not rounded: 57.9 is stored as 57. The label reads the record
        // and so shows the stored number.
        Store(Settings().controlConfig.sensitivity, static_cast<int>(value));
        ShowValues();
    });
    BindCharacterSlider(*characterCameraSlider, &CharacterConfig::cameraSensitivity);
    BindCharacterSlider(*characterRotationSlider, &CharacterConfig::lookRotationSensitivity);
}

void ControlSettingView::BindCharacterSlider(Slider& slider, float CharacterConfig::* setting) {
    slider.onValueChanged.Add(this, [this, setting](float value) {
        // Rounds to hundredths, so 0.347 becomes 34.7, then 35, and is stored as 0.35. Tiny
        // movements that round to the same value leave the panel unmarked.
        Store(Settings().characterConfig.*setting, std::nearbyint(value * 100) / 100);
        ShowValues();
    });
}

void ControlSettingView::Load() {
    const ControlConfig& controls = Settings().controlConfig;
    Highlight(transMission, controls.isAutoTransmission);
    Highlight(gameControl, controls.gameControlType);
    Highlight(accelerationPaddle, controls.paddleType);
    sensitivity->SetValueWithoutNotify(controls.sensitivity);
    characterCameraSlider->SetValueWithoutNotify(Settings().characterConfig.cameraSensitivity);
    characterRotationSlider->SetValueWithoutNotify(Settings().characterConfig.lookRotationSensitivity);
    // Comes last, as it reads back the sliders and the selected tab set above.
    ShowValues();
}

void ControlSettingView::ShowValues() {
    const auto showPercent = [](Text& text, float percent) { text.SetText(FormatText("{0:00} %", percent)); };
    showPercent(*sensitivityText, Settings().controlConfig.sensitivity);
    showPercent(*characterCameraSliderText, characterCameraSlider->Value() * 100);
    showPercent(*characterRotationSliderText, characterRotationSlider->Value() * 100);
    // Leaves visible just the hint at the selected index; if no index matches, all are hidden.
    for (int i = 0; i < selectedView.size(); ++i) selectedView[i]->SetActive(i == gameControl->SelectedIndex());
}

// The panel edits both the driving and the on-foot settings and has one dirty flag for them, so
// both events are raised whichever was touched.
void ControlSettingView::Apply() {
    Asset(Events::GameControlChanges)->Raise();
    Asset(Events::CharacterSettingsChanged)->Raise();
}

void ControlSettingView::OnCustomizeControl() {
    GlobalUI()->ShowView<DriftTuningView>();
}

void GamePlaySettingView::OnViewCreate() {
    speedUnit->onTabSelect.Add(this, [this](int tab) { Store(Settings().gamePlayConfig.speedUnit, SpeedUnit(tab)); });
    showMiniMap->onTabSelect.Add(this, [this](int tab) { Store(Settings().gamePlayConfig.isMiniMap, tab == OnTab); });
    metertype->onTabSelect.Add(this,
                               [this](int tab) { Store(Settings().gamePlayConfig.meterType, GameMeterType(tab)); });
    language->onTabSelect.Add(this, &GamePlaySettingView::OnChangeLanguage);
}

void GamePlaySettingView::Load() {
    const GamePlayConfig& play = Settings().gamePlayConfig;
    Highlight(speedUnit, play.speedUnit);
    Highlight(showMiniMap, play.isMiniMap);
    Highlight(language, play.languageCode);
    Highlight(metertype, play.meterType);
}

void GamePlaySettingView::OnChangeLanguage(int index) {
    // Stored before the event, because changing the language rebuilds the screen: the new controls
    // must load the new code, and this panel must already be dirty if it is closed on the way.
    Store(Settings().gamePlayConfig.languageCode, GameLanguageCode(index));
    Asset<ChangeGameLanguageEvent>()->Raise(GameLanguageCode(index));
}

}  // namespace NORV::Velkor
