#pragma once

#include "car/garage/data/car_events.h"
#include "core/data/sound_assets.h"
#include "ui/data/interface_sounds.h"
#include "ui/screens/workshop/workshop_assets.h"
#include "ui/screens/workshop/workshop_view.h"

namespace NORV::Velkor {

class NewEngineUpgradeAnimator;
class SliderEngineLevelItem;
class UpgradeEngineResultPopup;

/// Raises the engine of a segment by one level, at a price and a risk. An attempt charges, and can be cancelled while
/// it does; then it is asked for, the engine shakes until the answer, and a popup tells the outcome.
class EngineUpgradeView final : public WorkshopView {
public:
    /// One engine's column of the comparison.
    struct EngineStats {
        Ref<Text> level, speed, torque, breaking, power;
        Ref<Image> powerFill;
    };

    EngineStats currentStats, nextStats;
    Ref<Text> currentEngineLevel, nextEngineLevel, nextEngineLevelButtonText;
    Ref<Kit::PriceTag> upgradePrice, upgradeButtonPrice, insurancePrice;
    Ref<Text> successRatio, failStackCount;
    Ref<Image> successRatioImage;
    Ref<Toggle> insuranceToggle, failStackToggle;
    Ref<Image> engineLevelProgressSlider;
    std::vector<Ref<SliderEngineLevelItem>> sliderEngineLevelItems;
    /// The marks of the engine type tabs, in the order of the segments.
    std::vector<Ref<SceneObject>> selectCarEngine;
    /// Shown at the top level only, and below it only.
    Ref<SceneObject> maxEngineText;
    std::vector<Ref<SceneObject>> upgradeEngineObjects;
    Ref<SceneObject> upgradeButton, cancelUpgradeButton;
    Ref<Toggle> hideVxEngineButton;
    /// Covers all but the cancel button during an attempt.
    Ref<SceneObject> rayBlockerObject;
    Ref<SceneObject> engineParticleEffect;
    Ref<UpgradeEngineResultPopup> upgradeResultPopup;
    Ref<NewEngineUpgradeAnimator> engineUpgradeAnimator;

    void OnBack() { Hide(false, true); }
    void SetEngineType(int index);
    void OnToggleInsurance(bool isOn);
    void OnToggleFailStack(bool isOn);
    void OnHideVxEngine(bool isHidden) { m_CurrentHideVxEngineState = isHidden; }
    void OnEngineLevelUpgrade();
    void OnCancelUpgrade();

    /// Back to rest, with no options and no forced outcome.
    void ResetToDefault();
    void HideUpgradeResultPopup();
    /// These force the outcome of the next attempt, where the server allows it.
    void SetEngineSuccess() { m_ForcedOutcome = true; }
    void SetEngineFailure() { m_ForcedOutcome = false; }

protected:
    void OnViewShown() override;
    void OnViewHiding() override;
    void OnViewHidden() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void InitializeForSegment(Ref<CarSegment> segment);
    void ShowLabels();
    void ShowStats(const EngineStats& stats, const CarEngine& engine) const;
    void ShowSuccessRatio();
    void ShowLevelBar();
    void LeaveForStore();
    void RequestUpgrade();
    void OnEngineUpgraded(const EngineUpgradedEventEventArg& answer);
    void OnAnimationFinished();
    void SaveHideVxEngine();
    bool IsAtTopLevel() const { return m_CurrentCarEngine->engineLevel >= MaxEngineLevel; }
    CurrencyType PriceCurrency() const;
    UserCarEngineConfig& UserEngines() const { return m_CarEnginesData->Value(); }

    Asset<UserCarEnginesData> m_CarEnginesData;
    Asset<EngineUpgradedScriptableEvent> m_CarEngineUpgradedEvent;
    SoundEvent m_UpgradeStartAudioEvent{WorkshopAssets::EngineCharge};
    SoundEvent m_UpgradeSuccessAudioEvent{InterfaceSounds::Win};
    SoundEvent m_UpgradeFailAudioEvent{InterfaceSounds::Lose};

    Ref<CarSegment> m_CarSegment;
    CarEnginePtr m_CurrentCarEngine, m_NextCarEngine;
    int m_SelectedCarEngine = -1;
    bool m_IsWithInsurance = false;
    bool m_IsWithFailStack = false;
    std::optional<bool> m_ForcedOutcome;
    EngineUpgradedEventEventArg m_UpgradedEventEventArg;
    bool m_CurrentHideVxEngineState = false;
};

void BuildEngineUpgradeView(EngineUpgradeView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
