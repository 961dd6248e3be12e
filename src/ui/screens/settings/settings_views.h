/*
 * Declares the settings screen and a common base for its panels. The base owns the cycle of
 * loading, tracking changes and applying, and derived panels supply Load and Apply and bind their
 * controls in OnViewCreate. The control references are public because the layout code fills them
 * in, and they must be set before the binding runs.
 */
#pragma once

// The settings screen and its panels. A panel writes every change into the shared record at once, and has it applied
// and saved when it closes.

#include "core/data/game_settings.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/tab_group_handler.h"

namespace NORV::Velkor {

class GameSettingsView final : public VelkorBaseView {
public:
    Ref<SceneObject> accountTabButton;

    void OnBack() { Hide(false, false); }

protected:
    void OnViewShown() override;
};

class SettingPanel : public VelkorBaseView {
protected:
    // Both hooks are final so that a panel can't skip the dirty check; its own work goes into Load
    // and Apply.
    void OnEnable() final;
    void OnDisable() final;
    virtual void Load() = 0;
    virtual void Apply() = 0;

    // Gives a reference into the shared asset, not a copy, so whatever is written through it is
    // seen by other readers of the record.
    GameSettingConfig& Settings() const { return m_Settings->Value(); }
    void MarkDirty() { m_IsDirty = true; }
    // Writing 5 over 5 leaves the flag alone, and writing 6 over 5 sets it. Both arguments must
    // have exactly the same type, which is why callers convert tab indexes and slider values
    // first.
    template <class T>
    void Store(T& setting, T value) {
        if (std::exchange(setting, value) != value) MarkDirty();
    }

    Asset<GameSettingScriptableData> m_Settings;

private:
    bool m_IsDirty = false;
};

/// A quality level's own preset caps what the player may raise by hand.
class GraphicsSettingView final : public SettingPanel {
public:
    Ref<TabGroupHandler> graphicsQuality, textureResolution, fpsQuality, shadowResolution;
    Ref<TabGroupHandler> toneMap, lut, bloom, vignet, fps;
    Ref<Slider> resolution;

protected:
    void OnViewCreate() override;

private:
    void Load() override;
    // Runs only if something was stored or the quality changed while the page was open.
    void Apply() override { Asset(Events::GameGraphicsChanges)->Raise(); }

    void OnUpdatedGraphics();
    void OnGraphicsQualityChange(int index);
    void OnChangeResolution(float value);
    template <class Level>
    void BindCappedLevel(Ref<TabGroupHandler> tabs, Level GraphicPreset::* level, const char* refusal);
    void BindEffect(Ref<TabGroupHandler> tabs, bool GraphicPreset::* effect, const char* refusal);
    // What is in effect now, as opposed to m_DefaultGraphicPreset, which holds the limits.
    GraphicPreset& Preset() const { return Settings().graphicsConfig.activeGraphicPreset; }

    Asset<DefaultGameSettingsScriptableData> m_Defaults;
    // A copy of the active quality's preset, renewed by Load. After a change of quality it is out
    // of date until OnUpdatedGraphics reloads it.
    GraphicPreset m_DefaultGraphicPreset;
};

class SoundSettingView final : public SettingPanel {
public:
    Ref<Slider> master, music, sfx, engine;

protected:
    void OnViewCreate() override;

private:
    void Load() override;
    void Apply() override;
    void BindVolume(Slider& slider, float SoundConfig::* volume);
};

class ControlSettingView final : public SettingPanel {
public:
    Ref<TabGroupHandler> transMission, gameControl, accelerationPaddle;
    Ref<Slider> sensitivity, characterCameraSlider, characterRotationSlider;
    Ref<Text> sensitivityText, characterCameraSliderText, characterRotationSliderText;
    /// One explanation for each control type.
    std::vector<Ref<SceneObject>> selectedView;

    void OnCustomizeControl();

protected:
    void OnViewCreate() override;

private:
    void Load() override;
    void Apply() override;
    void BindCharacterSlider(Slider& slider, float CharacterConfig::* setting);
    // Refreshes the percent labels and the steering hint together; call it after any change to the
    // sliders or the control type.
    void ShowValues();
};

class GamePlaySettingView final : public SettingPanel {
public:
    Ref<TabGroupHandler> speedUnit, showMiniMap, language, metertype;

protected:
    void OnViewCreate() override;

private:
    void Load() override;
    void Apply() override { Asset(Events::GamePlayChanges)->Raise(); }
    void OnChangeLanguage(int index);
};

void RegisterSettingsViews();

}  // namespace NORV::Velkor
