/*
 * Lets a developer tune and swap the sounds of the played car while it runs. Open waits for the
 * vehicle, builds the lists, reads the installed sounds into the sliders and attaches the
 * handlers. A slider changes the live sound and the car's configuration together. Installing or
 * removing a sound changes the configuration first and then runs ApplyAudioChanges, which replaces
 * the sound module and fetches the new sounds. The configuration is thus the common state, and
 * CopyAllSettings exports it as JSON.
 */
#include <algorithm>

#include "car/audio/car_audio_controller.h"
#include "car/audio/car_engine_layered_audio.h"
#include "car/audio/charger_sounds.h"
#include "car/audio/layered_engine_sound.h"
#include "car/car_properties.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/data/car_audio_data.h"
#include "car/garage/data/car_configuration.h"
#include "debug/audio/audio_debug_views.h"
#include "platform/base/text.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/input/clipboard.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "ui/framework/views/ui_manager.h"

namespace NORV::Velkor {
namespace {

// Starting values for a newly installed sound; they go both to the sliders and to the
// configuration, so that the two agree.
constexpr float InstalledEngineVolume = 0.6f;
constexpr float InstalledEnginePitch = 1;
constexpr float InstalledTurboVolume = 0.15f;
constexpr float InstalledTurboLoopVolume = 0.25f;
constexpr float InstalledSuperchargerVolume = 0.5f;
constexpr float InstalledSuperchargerPitch = 1;
constexpr float DisabledGroupAlpha = 0.1f;

template <class Map>
std::string KeyAt(const Map& map, int index) {
    // An index outside the map gives an empty name, which the rest of this code treats as no sound
    // for a turbo or supercharger.
    if (index < 0 || index >= static_cast<int>(map.size())) return {};
    return std::next(map.begin(), index)->first;
}

void SetGroup(const Ref<CanvasGroup>& group, bool enabled) {
    if (!group) return;
    group->SetInteractable(enabled);
    group->SetAlpha(enabled ? 1 : DisabledGroupAlpha);
}

}  // namespace

// Leaves out the turbo or supercharger block when its name is empty, so a car with neither exports
// its engine sound and limiter without leftover volumes. The erasing is done on the JSON tree; the
// settings passed in stay as they are.
Json AudioSettingsJson(const EngineRpmLimiterSetting& limiter, const CarAudioCommonSettings& audio) {
    Json common = ToJsonTree(audio);
    if (audio.carTurboAudioSettings.name.empty()) common.erase("carTurboAudioSettings");
    if (audio.carSuperchargerAudioSettings.name.empty()) common.erase("carSuperchargerAudioSettings");
    Json all = Json::object();
    all["engineRpmLimiterSetting"] = ToJsonTree(limiter);
    all["carAudioCommonSettings"] = std::move(common);
    return all;
}

std::string ReadableSoundName(std::string name) {
    std::ranges::replace(name, '_', ' ');
    // 7 is the length of "(Clone)". Each pass searches from the start, so repeated marks go too:
    // "Big_Turbo(Clone)(Clone)" becomes "Big Turbo".
    for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
    return name;
}

// Runs as a task because the player's vehicle may not be there yet when the view is created.
void AudioDebugSettingView::OnViewCreate() {
    StartTask(this, Open());
}

// Shows one section and hides the others. An index that matches none hides them all.
void AudioDebugSettingView::OpenPanel(int index) {
    for (size_t section = 0; section < settingsRect.size(); ++section) {
        if (settingsRect[section]) settingsRect[section]->SetActive(static_cast<int>(section) == index);
    }
}

// Hides a single section and leaves the panel open, unlike the overload without an index, which
// hides the whole view.
void AudioDebugSettingView::ClosePanel(int index) {
    if (index >= 0 && index < static_cast<int>(settingsRect.size()) && settingsRect[index])
        settingsRect[index]->SetActive(false);
}

void AudioDebugSettingView::ClosePanel() {
    if (const Ref<UIManager> manager = ContextUIManager()) manager->HideView(TypeId::Of<AudioDebugSettingView>());
}

Routine AudioDebugSettingView::Open() {
    // Done before the wait, so that the curve's sliders match the dropdown even while there is no
    // vehicle.
    limiterSegmentObject->SetActive(engineRpmLimiterDropdown->Value() == 1);
    co_await Until([] { return bool(Asset<VehicleScene>()->PlayerVehicle()); });
    const Ref<VehicleController> vehicle = Asset<VehicleScene>()->PlayerVehicle();
    const Ref<CarProperties> car = vehicle->Object().GetComponent<CarProperties>();
    m_CarConfiguration = car ? car->carConfiguration : Ref<CarConfiguration>{};
    m_GamePlayCarController = vehicle->Object().GetComponent<GamePlayCarController>();
    m_CarAudioData = Asset<CarAudioData>().Get();
    // Without a car the routine ends here: the lists stay empty, the sliders have no handlers and
    // `m_IsOpened` stays false.
    if (!m_CarConfiguration || !m_GamePlayCarController) {
        Log::Error("The audio debug panel found no played car.");
        co_return;
    }
    // Null when the car uses another kind of simulator. CallSetLimiterType then does nothing, and
    // the handlers for the curve's sliders return early.
    m_RealisticCarRpmSimulator =
        dynamic_cast<RealisticCarRpmSimulator*>(m_GamePlayCarController->carRpmSimulator.get());
    BuildLists();
    // Comes before the handlers are attached and sets values without notifying, so that showing
    // the current state does not write it back to the configuration.
    SetCurrentEngineSettings();
    AttachHandlers();
    m_IsOpened = true;
}

void AudioDebugSettingView::BuildLists() {
    // Makes one button for each key and hands its position to the given install method. The
    // position is all that is passed on, so the keys must come in the order in which KeyAt walks
    // the same map.
    const auto fill = [this](const Ref<SceneObject>& list, std::vector<std::string> keys,
                             void (AudioDebugSettingView::*install)(int)) {
        if (!list) return;
        const Kit::Box parent(*list);
        for (size_t index = 0; index < keys.size(); ++index) {
            const auto button =
                parent.Button("", {this, [this, install, index] { (this->*install)(static_cast<int>(index)); }});
            button->label->SetPlainText(keys[index]);
            button.Named(keys[index]);
        }
    };
    std::vector<std::string> engines, turbos, chargers;
    for (const auto& [key, _] : m_CarAudioData->layeredEngineAudio) engines.push_back(key);
    for (const auto& [key, _] : m_CarAudioData->layeredTurboAudio) turbos.push_back(key);
    for (const auto& [key, _] : m_CarAudioData->layeredSuperchargerAudio) chargers.push_back(key);
    fill(engineList, engines, &AudioDebugSettingView::InstallEngine);
    fill(turboList, turbos, &AudioDebugSettingView::InstallTurbo);
    fill(superchargerList, chargers, &AudioDebugSettingView::InstallSuperCharger);
}

// Follows the chain from vehicle to audio controller to sound module, where a missing link leaves
// all three sounds empty. Sliders of a missing turbo or supercharger keep their old value and are
// greyed out below.
void AudioDebugSettingView::SetCurrentEngineSettings() {
    const Ref<VehicleController> vehicle = Asset<VehicleScene>()->PlayerVehicle();
    const auto audio = vehicle ? vehicle->Object().GetComponent<CarAudioController>() : Ref<CarAudioController>{};
    const auto module = audio ? audio->GetAudioComponent<CarEngineLayeredAudio>() : Ref<CarEngineLayeredAudio>{};
    m_InstalledEngine = module ? module->EngineSound() : Ref<LayeredEngineSound>{};
    m_InstalledTurbo = module ? module->GetTurboChargerSound() : Ref<TurboChargerSound>{};
    m_InstalledSuperCharger = module ? module->GetSuperChargerSound() : Ref<SuperChargerSound>{};
    if (m_InstalledEngine) {
        engineVolumeSlider->SetValueWithoutNotify(m_InstalledEngine->masterVolume);
        enginePitchSlider->SetValueWithoutNotify(m_InstalledEngine->pitchMultiplier);
    }
    engineAggressivenessSlider->SetValueWithoutNotify(0);
    if (m_InstalledTurbo) {
        turboMasterVolSlider->SetValueWithoutNotify(m_InstalledTurbo->masterVolume);
        turboLoopVolSlider->SetValueWithoutNotify(m_InstalledTurbo->loopVolume);
    }
    if (m_InstalledSuperCharger) {
        scMasterVolSlider->SetValueWithoutNotify(m_InstalledSuperCharger->masterVolume);
        scLoopVolSlider->SetValueWithoutNotify(m_InstalledSuperCharger->pitchMultiplier);
    }
    SetTurboAndSCUISettings();
    UpdateInstalledName();
}

// Must run after each change to the installed turbo or supercharger, since the groups do not
// follow those references by themselves.
void AudioDebugSettingView::SetTurboAndSCUISettings() {
    SetGroup(turboMasterVolGroup, bool(m_InstalledTurbo));
    SetGroup(turboLoopVolGroup, bool(m_InstalledTurbo));
    SetGroup(scMasterVolGroup, bool(m_InstalledSuperCharger));
    SetGroup(scLoopVolGroup, bool(m_InstalledSuperCharger));
}

// Built from the names of the live sound objects and not from the configuration, so it shows what
// is really installed, such as "V8 | Big Turbo" for an engine with a turbo and no supercharger.
void AudioDebugSettingView::UpdateInstalledName() {
    m_InstalledName.clear();
    if (m_InstalledEngine) m_InstalledName += ReadableSoundName(m_InstalledEngine->Object().Name());
    if (m_InstalledTurbo) m_InstalledName += " | " + ReadableSoundName(m_InstalledTurbo->Object().Name());
    if (m_InstalledSuperCharger) m_InstalledName += " | " + ReadableSoundName(m_InstalledSuperCharger->Object().Name());
    if (engineNameText) engineNameText->SetPlainText(m_InstalledName);
}

// Hands `change` a copy of the settings and assigns the whole back, so fields it does not touch
// keep their values. Without a configuration `change` is not called at all.
void AudioDebugSettingView::StoreAudio(const std::function<void(CarAudioCommonSettings&)>& change) {
    if (!m_CarConfiguration) return;
    CarAudioCommonSettings settings = m_CarConfiguration->carAudioCommonSettings;
    change(settings);
    m_CarConfiguration->carAudioCommonSettings = settings;
}

void AudioDebugSettingView::StoreLimiter(const std::function<void(EngineRpmLimiterSetting&)>& change) {
    if (!m_CarConfiguration) return;
    EngineRpmLimiterSetting setting = m_CarConfiguration->engineRpmLimiterSetting;
    change(setting);
    m_CarConfiguration->engineRpmLimiterSetting = setting;
}

void AudioDebugSettingView::AttachHandlers() {
    // Wraps a handler so that it receives the view as well as the value. The handler is copied
    // into the stored lambda, because the one passed in is gone when AttachHandlers returns.
    const auto slider = [this](const Ref<Slider>& control, auto&& handler) {
        control->onValueChanged.Add(this, [this, handler](float value) { handler(*this, value); });
    };
    // The sound may be missing, as during a rebuild; the value is stored all the same. The sliders
    // below follow the same pattern.
    slider(engineVolumeSlider, [](AudioDebugSettingView& view, float value) {
        if (view.m_InstalledEngine) view.m_InstalledEngine->masterVolume = value;
        view.StoreAudio([value](CarAudioCommonSettings& audio) { audio.carEngineAudioSettings.engineVolume = value; });
    });
    slider(enginePitchSlider, [](AudioDebugSettingView& view, float value) {
        if (view.m_InstalledEngine) view.m_InstalledEngine->pitchMultiplier = value;
        view.StoreAudio([value](CarAudioCommonSettings& audio) { audio.carEngineAudioSettings.enginePitch = value; });
    });
    slider(engineAggressivenessSlider, [](AudioDebugSettingView& view, float value) {
        if (view.m_InstalledEngine) view.m_InstalledEngine->aggressivnessMaster = value;
        view.StoreAudio(
            [value](CarAudioCommonSettings& audio) { audio.carEngineAudioSettings.engineAggressiveness = value; });
    });
    slider(turboMasterVolSlider, [](AudioDebugSettingView& view, float value) {
        if (view.m_InstalledTurbo) view.m_InstalledTurbo->masterVolume = value;
        view.StoreAudio([value](CarAudioCommonSettings& audio) { audio.carTurboAudioSettings.volume = value; });
    });
    slider(turboLoopVolSlider, [](AudioDebugSettingView& view, float value) {
        if (view.m_InstalledTurbo) view.m_InstalledTurbo->loopVolume = value;
        view.StoreAudio([value](CarAudioCommonSettings& audio) { audio.carTurboAudioSettings.loopVolume = value; });
    });
    slider(scMasterVolSlider, [](AudioDebugSettingView& view, float value) {
        if (view.m_InstalledSuperCharger) view.m_InstalledSuperCharger->masterVolume = value;
        view.StoreAudio([value](CarAudioCommonSettings& audio) { audio.carSuperchargerAudioSettings.volume = value; });
    });
    // Drives the pitch of the supercharger, not a loop volume.
    slider(scLoopVolSlider, [](AudioDebugSettingView& view, float value) {
        if (view.m_InstalledSuperCharger) view.m_InstalledSuperCharger->pitchMultiplier = value;
        view.StoreAudio([value](CarAudioCommonSettings& audio) { audio.carSuperchargerAudioSettings.pitch = value; });
    });
    engineRpmLimiterDropdown->onValueChanged.Add(this, &AudioDebugSettingView::OnLimiterValueChange);
    limiterDeviationSlider->onValueChanged.Add(this, &AudioDebugSettingView::OnLimiterDeviationChange);
    // Both range sliders share one handler, as the simulator takes the two speeds as a pair.
    limiterAtActiveSlider->onValueChanged.Add(this, &AudioDebugSettingView::OnLimiterRangeChange);
    limiterAtRestSlider->onValueChanged.Add(this, &AudioDebugSettingView::OnLimiterRangeChange);
    flameToggle->onValueChanged.Add(this, &AudioDebugSettingView::OnFlameToggleChange);
}

void AudioDebugSettingView::InstallEngine(int index) {
    // Ignored while a rebuild is under way, so that the stored name cannot change under the sound
    // being loaded.
    if (m_applyingChanges || !m_CarAudioData) return;
    // These fire the handlers, which still act on the engine installed so far.
    engineVolumeSlider->SetValue(InstalledEngineVolume);
    enginePitchSlider->SetValue(InstalledEnginePitch);
    engineAggressivenessSlider->SetValue(0);
    // The choice must be stored before the rebuild starts, as ApplyAudioChanges is given no index.
    // The slider values are written again with the name, so the stored set is complete whatever
    // the handlers did. The turbo and supercharger entries are left alone and so outlast a change
    // of engine.
    StoreAudio([&](CarAudioCommonSettings& audio) {
        audio.carEngineAudioSettings.engineName = KeyAt(m_CarAudioData->layeredEngineAudio, index);
        audio.carEngineAudioSettings.engineVolume = engineVolumeSlider->Value();
        audio.carEngineAudioSettings.enginePitch = enginePitchSlider->Value();
        audio.carEngineAudioSettings.engineAggressiveness = engineAggressivenessSlider->Value();
    });
    StartTask(this, ApplyAudioChanges());
}

void AudioDebugSettingView::InstallTurbo(int index) {
    if (m_applyingChanges || !m_CarAudioData) return;
    // Set without notifying, so that the turbo about to be replaced does not jump to the new
    // volumes.
    turboMasterVolSlider->SetValueWithoutNotify(InstalledTurboVolume);
    turboLoopVolSlider->SetValueWithoutNotify(InstalledTurboLoopVolume);
    StoreAudio([&](CarAudioCommonSettings& audio) {
        audio.carTurboAudioSettings.name = KeyAt(m_CarAudioData->layeredTurboAudio, index);
        audio.carTurboAudioSettings.volume = InstalledTurboVolume;
        audio.carTurboAudioSettings.loopVolume = InstalledTurboLoopVolume;
    });
    StartTask(this, ApplyAudioChanges());
}

void AudioDebugSettingView::InstallSuperCharger(int index) {
    if (m_applyingChanges || !m_CarAudioData) return;
    // As with the turbo, the outgoing supercharger must not hear of the new values.
    scMasterVolSlider->SetValueWithoutNotify(InstalledSuperchargerVolume);
    scLoopVolSlider->SetValueWithoutNotify(InstalledSuperchargerPitch);
    StoreAudio([&](CarAudioCommonSettings& audio) {
        audio.carSuperchargerAudioSettings.name = KeyAt(m_CarAudioData->layeredSuperchargerAudio, index);
        audio.carSuperchargerAudioSettings.volume = InstalledSuperchargerVolume;
        audio.carSuperchargerAudioSettings.pitch = InstalledSuperchargerPitch;
    });
    StartTask(this, ApplyAudioChanges());
}

void AudioDebugSettingView::RemoveTurbo() {
    if (!m_InstalledTurbo) return;
    // Destroyed and cleared at once, so that the rows grey out and the name shrinks without
    // waiting for the rebuild.
    m_InstalledTurbo->Object().DestroyNow();
    m_InstalledTurbo = {};
    SetTurboAndSCUISettings();
    UpdateInstalledName();
    StoreAudio([](CarAudioCommonSettings& audio) {
        // The empty name is what marks the turbo as absent: the rebuild then does not report it as
        // failed, and the JSON leaves its block out.
        audio.carTurboAudioSettings.name.clear();
        audio.carTurboAudioSettings.volume = audio.carTurboAudioSettings.loopVolume = 0;
    });
    StartTask(this, ApplyAudioChanges());
}

void AudioDebugSettingView::RemoveSuperCharger() {
    if (!m_InstalledSuperCharger) return;
    m_InstalledSuperCharger->Object().DestroyNow();
    m_InstalledSuperCharger = {};
    SetTurboAndSCUISettings();
    UpdateInstalledName();
    StoreAudio([](CarAudioCommonSettings& audio) {
        // Clearing the name has the same effect here as for the turbo; the zeros merely keep old
        // values from staying behind it.
        audio.carSuperchargerAudioSettings.name.clear();
        audio.carSuperchargerAudioSettings.volume = audio.carSuperchargerAudioSettings.pitch = 0;
    });
    StartTask(this, ApplyAudioChanges());
}

// Replaces the whole sound module, even when just the turbo or supercharger has changed. It runs
// in three stages: tear down the old sounds, wait for the new module to load, then take over its
// sounds and report the outcome.
Routine AudioDebugSettingView::ApplyAudioChanges() {
    if (m_applyingChanges) co_return;
    // Stays set across the wait below, which lasts many frames. Both the early exit and the normal
    // end must clear it, or no sound could be installed again.
    m_applyingChanges = true;
    const Ref<VehicleController> vehicle = Asset<VehicleScene>()->PlayerVehicle();
    const auto controller = vehicle ? vehicle->Object().GetComponent<CarAudioController>() : Ref<CarAudioController>{};
    if (!controller || !m_CarConfiguration) {
        Log::Error("The audio debug panel found no car to rebuild.");
        m_applyingChanges = false;
        co_return;
    }
    if (m_InstalledEngine) {
        controller->RemoveAudioModule<CarEngineLayeredAudio>();
        // Tested a second time because removing the module may already have destroyed the sound,
        // which empties the reference.
        if (m_InstalledEngine) m_InstalledEngine->Object().DestroyNow();
    }
    if (m_InstalledTurbo) m_InstalledTurbo->Object().DestroyNow();
    if (m_InstalledSuperCharger) m_InstalledSuperCharger->Object().DestroyNow();
    CarEngineLayeredAudio& added = controller->AddAudioModule<CarEngineLayeredAudio>();
    // Taken while the module surely exists. After the wait, `added` may refer to a destroyed
    // module, so this is asked first each time.
    const Lifetime module = added.GetLifetime();

    // A sound that never loads ends the wait, so that the panel can be used again.
    const CarAudioCommonSettings& audio = m_CarConfiguration->carAudioCommonSettings;
    // The order of the two tests matters: `added` is not touched once the module is dead.
    co_await Until([&] { return !module.IsAlive() || added.HasEngineLoadEnded(); });
    std::string failure;
    // The first cause found is the one reported. The dead module comes first, since the branches
    // after it read `added`.
    if (!module.IsAlive()) {
        failure = "the engine's sound module went away";
    } else if (added.HasEngineLoadFailed()) {
        failure = fmt::format("the engine sound \"{}\" did not load", audio.carEngineAudioSettings.engineName);
    } else if (!audio.carTurboAudioSettings.name.empty() && !added.GetTurboChargerSound()) {
        failure = fmt::format("the turbo sound \"{}\" did not load", audio.carTurboAudioSettings.name);
    } else if (!audio.carSuperchargerAudioSettings.name.empty() && !added.GetSuperChargerSound()) {
        failure = fmt::format("the supercharger sound \"{}\" did not load", audio.carSuperchargerAudioSettings.name);
    }
    // Taken over after a failure too, so the panel keeps whatever did load, such as the engine
    // when just its turbo is missing.
    if (module.IsAlive()) {
        m_InstalledEngine = added.EngineSound();
        m_InstalledTurbo = added.GetTurboChargerSound();
        m_InstalledSuperCharger = added.GetSuperChargerSound();
    }
    if (failure.empty()) {
        Log::Error("Engine Installed : {}", m_InstalledEngine->Object().Name());
    } else {
        Log::Error("Audio rebuild failed: {}.", failure);
    }
    // Runs whether or not the rebuild worked, so that the greyed rows and the name match the
    // sounds now held.
    SetTurboAndSCUISettings();
    UpdateInstalledName();
    m_applyingChanges = false;
}

// Passes the simulator the complete limiter state read from the controls, because SetLimiterType
// takes everything in one call. A change to one control therefore sends the others along with it.
// The limiter based on rpm gets zeros for the depth and speeds.
void AudioDebugSettingView::CallSetLimiterType(bool curveBased) {
    const bool blast = flameToggle->IsOn();
    if (!m_RealisticCarRpmSimulator) return;
    if (curveBased) {
        m_RealisticCarRpmSimulator->SetLimiterType(RpmLimiterType::CurveBase, limiterDeviationSlider->Value(),
                                                   {limiterAtActiveSlider->Value(), limiterAtRestSlider->Value()},
                                                   loadCurve, blast);
    } else {
        m_RealisticCarRpmSimulator->SetLimiterType(RpmLimiterType::RpmBased, 0, {0, 0}, loadCurve, blast);
    }
}

void AudioDebugSettingView::OnLimiterValueChange(int value) {
    const bool curveBased = value != 0;
    CallSetLimiterType(curveBased);
    if (const Ref<VehicleController> vehicle = Asset<VehicleScene>()->PlayerVehicle())
        vehicle->engine.useLimiter = !curveBased;
    if (m_InstalledEngine) m_InstalledEngine->useRPMLimit = !curveBased;
    limiterSegmentObject->SetActive(value == 1);
    Log::Error("JJJ : {}", EnumName(curveBased ? RpmLimiterType::CurveBase : RpmLimiterType::RpmBased));
    StoreLimiter([&](EngineRpmLimiterSetting& setting) {
        setting.limiterType = curveBased ? RpmLimiterType::CurveBase : RpmLimiterType::RpmBased;
        setting.enableLimiterBlast = flameToggle->IsOn();
        // Leaves the stored depth and speeds untouched for the limiter based on rpm, so the last
        // curve settings survive the switch.
        if (!curveBased) return;
        setting.limiterDeviation = limiterDeviationSlider->Value();
        setting.limiterAtActive = limiterAtActiveSlider->Value();
        setting.limiterAtRest = limiterAtRestSlider->Value();
    });
}

void AudioDebugSettingView::OnLimiterDeviationChange(float value) {
    // Asks the simulator, not the dropdown, which limiter is running; unless it is the curve,
    // moving the slider changes neither the car nor the configuration.
    if (!m_RealisticCarRpmSimulator || m_RealisticCarRpmSimulator->rpmLimiterType != RpmLimiterType::CurveBase) return;
    CallSetLimiterType(true);
    StoreLimiter([value](EngineRpmLimiterSetting& setting) {
        // The stored type is checked apart from the running one, as the two are kept in different
        // places and may differ until the dropdown is used.
        if (setting.limiterType == RpmLimiterType::CurveBase) setting.limiterDeviation = value;
    });
}

// Ignores its argument, which does not tell which of the two sliders moved, and reads both
// instead.
void AudioDebugSettingView::OnLimiterRangeChange(float) {
    if (!m_RealisticCarRpmSimulator || m_RealisticCarRpmSimulator->rpmLimiterType != RpmLimiterType::CurveBase) return;
    CallSetLimiterType(true);
    StoreLimiter([this](EngineRpmLimiterSetting& setting) {
        if (setting.limiterType != RpmLimiterType::CurveBase) return;
        setting.limiterAtActive = limiterAtActiveSlider->Value();
        setting.limiterAtRest = limiterAtRestSlider->Value();
    });
}

void AudioDebugSettingView::OnFlameToggleChange(bool on) {
    if (flameToggleOnObj) flameToggleOnObj->SetActive(on);
    // Sends the current limiter type again, since the flames can be set just as part of a whole
    // limiter call.
    CallSetLimiterType(engineRpmLimiterDropdown->Value() != 0);
    // Stored for either limiter type, unlike the depth and speeds, which belong to the curve.
    StoreLimiter([on](EngineRpmLimiterSetting& setting) { setting.enableLimiterBlast = on; });
}

// Copies the stored configuration and not the positions of the sliders, as text indented by four
// blanks. Without a configuration the clipboard is left as it was.
void AudioDebugSettingView::CopyAllSettings() {
    if (!m_CarConfiguration) return;
    Clipboard::Write(
        AudioSettingsJson(m_CarConfiguration->engineRpmLimiterSetting, m_CarConfiguration->carAudioCommonSettings)
            .dump(4));
}

}  // namespace NORV::Velkor
