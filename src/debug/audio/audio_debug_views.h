#pragma once

// The car-audio debug panel, a view of play's layer: it swaps the player car's engine, turbo and supercharger sounds
// among those of the car audio data, tunes their levels and the rev limiter, hears each change on the live car, and
// copies the result as JSON in the shape of the car's catalogue data.

#include <string>
#include <vector>

#include "platform/base/curve.h"
#include "platform/base/json.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class CanvasGroup;
class Dropdown;
class Slider;
class Text;
class Toggle;
}  // namespace NORV

namespace NORV::Velkor {

class CarAudioData;
class CarConfiguration;
class GamePlayCarController;
class LayeredEngineSound;
class RealisticCarRpmSimulator;
class SuperChargerSound;
class TurboChargerSound;
struct CarAudioCommonSettings;
struct EngineRpmLimiterSetting;

/// The two members that a car's catalogue data reads back: "engineRpmLimiterSetting" and "carAudioCommonSettings".
/// A turbo or supercharger without a name is left out.
Json AudioSettingsJson(const EngineRpmLimiterSetting& limiter, const CarAudioCommonSettings& audio);
/// An engine object's name for people: blanks for "_", without "(Clone)".
std::string ReadableSoundName(std::string name);

class AudioDebugSettingView : public VelkorBaseView {
public:
    // Set by the layout
    std::vector<Ref<SceneObject>> settingsRect;
    Ref<Text> engineNameText;
    Ref<Slider> enginePitchSlider, engineVolumeSlider, engineAggressivenessSlider;
    Ref<Dropdown> engineRpmLimiterDropdown;
    Ref<CanvasGroup> turboMasterVolGroup, turboLoopVolGroup, scMasterVolGroup, scLoopVolGroup;
    Ref<Slider> turboMasterVolSlider, turboLoopVolSlider, scMasterVolSlider, scLoopVolSlider;
    Ref<SceneObject> limiterSegmentObject;
    Ref<Slider> limiterDeviationSlider, limiterAtActiveSlider, limiterAtRestSlider;
    Ref<Toggle> flameToggle;
    Ref<SceneObject> flameToggleOnObj;
    /// Where the generated install buttons go.
    Ref<SceneObject> engineList, turboList, superchargerList;
    AnimationCurve limiterCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve loadCurve = AnimationCurve::EaseInOut(0, 0.2f, 1, 1);

    void OpenPanel(int index);
    void ClosePanel(int index);
    void ClosePanel();
    void SetRefs() { SetTurboAndSCUISettings(); }
    void InstallEngine(int index);
    void InstallTurbo(int index);
    void InstallSuperCharger(int index);
    void RemoveTurbo();
    void RemoveSuperCharger();
    void CopyAllSettings();

    void OnLimiterValueChange(int value);
    void OnLimiterDeviationChange(float value);
    void OnLimiterRangeChange(float value);
    void OnFlameToggleChange(bool on);

    bool IsApplyingChanges() const { return m_applyingChanges; }
    const std::string& InstalledName() const { return m_InstalledName; }
    Ref<LayeredEngineSound> InstalledEngine() const { return m_InstalledEngine; }

protected:
    void OnViewCreate() override;

private:
    Routine Open();
    Routine ApplyAudioChanges();
    void BuildLists();
    void SetCurrentEngineSettings();
    void SetTurboAndSCUISettings();
    void UpdateInstalledName();
    void AttachHandlers();
    void CallSetLimiterType(bool curveBased);
    void StoreLimiter(const std::function<void(EngineRpmLimiterSetting&)>& change);
    void StoreAudio(const std::function<void(CarAudioCommonSettings&)>& change);

    Ref<LayeredEngineSound> m_InstalledEngine;
    Ref<TurboChargerSound> m_InstalledTurbo;
    Ref<SuperChargerSound> m_InstalledSuperCharger;
    RealisticCarRpmSimulator* m_RealisticCarRpmSimulator = nullptr;
    std::string m_InstalledName;
    Ref<CarConfiguration> m_CarConfiguration;
    Ref<GamePlayCarController> m_GamePlayCarController;
    CarAudioData* m_CarAudioData = nullptr;
    bool m_applyingChanges = false;
    bool m_IsOpened = false;
};

void BuildAudioDebugSettingView(AudioDebugSettingView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
