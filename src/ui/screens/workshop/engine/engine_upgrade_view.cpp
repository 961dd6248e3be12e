/*
 * Drives the engine screen through a loop that starts and ends at ResetToDefault, which reads the
 * current and next engine of the chosen segment and redraws everything from them. A tap on upgrade
 * checks the funds and starts the animator, which calls back twice: RequestUpgrade sends the
 * request, and OnAnimationFinished shows the result. In between, OnEngineUpgraded stores the
 * answer that the second callback reads, or abandons the attempt if the answer is bad. The wish to
 * hide the visual engine takes a separate path: it is kept as a copy while the screen is open and
 * saved when it has gone.
 */
#include "ui/screens/workshop/engine/engine_upgrade_view.h"

#include "camera_character/data/camera_data.h"
#include "core/data/audio_events.h"
#include "core/data/player_config.h"
#include "economy/data/currency_data.h"
#include "platform/base/preferences.h"
#include "ui/framework/widgets/control_swap.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/screens/store/store_views.h"
#include "ui/screens/tutorial/tutorial_views.h"
#include "ui/screens/workshop/engine/engine_level_card.h"
#include "ui/screens/workshop/engine/engine_popups.h"
#include "ui/screens/workshop/engine/engine_upgrade_animators.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// Power is quoted at 5500 rpm.
constexpr float HorsepowerPerNewtonMetre = 5500.0f / 7127;

void ShowOops(MessageType type, const char* key) {
    GlobalUI()->ShowMessageView(type, Localized("Oops"), Localized(key));
}

int FailStacks() {
    return Asset<PlayerConfigScriptableData>()->Value().failStacks;
}

/// In per cent.
float ChanceOfEachFailStack(int level) {
    // A level without a table row, or a row without the visible ratio, adds nothing to the chance
    // instead of failing.
    const FailedStackRatios& table = Asset<FailedStackTitleData>()->Value();
    const auto ratios = table.find(level);
    if (ratios == table.end()) return 0;
    const auto shown = ratios->second.find("visibleFailedStackRatio");
    return shown == ratios->second.end() ? 0 : shown->second;
}

}  // namespace

void EngineUpgradeView::OnEnable() {
    m_CarEngineUpgradedEvent->AddListener(this, &EngineUpgradeView::OnEngineUpgraded);
}

void EngineUpgradeView::OnDisable() {
    m_CarEngineUpgradedEvent->RemoveListener(this, &EngineUpgradeView::OnEngineUpgraded);
}

// The choice is set to -1 first because SetEngineType ignores the tab already chosen; without it,
// reopening on the same tab would leave the last visit's engine data on show. The first segment
// opens tab 0, and every other one opens tab 1.
void EngineUpgradeView::OnViewShown() {
    Asset(Events::LobbyCamera)->Raise(false);
    m_CurrentHideVxEngineState = UserEngines().hideVxEngine;
    m_SelectedCarEngine = -1;
    SetEngineType(Car().carSegment == Asset<CarSegmentContainer>()->carSegments.front() ? 0 : 1);
    Asset(Events::ChangeGameMusic)->Raise(GameMusicType::EngineUpgrade);
    OnEngineScreenOpened();
}

// A forced outcome must not outlive the visit, so it is dropped here as well as in ResetToDefault.
void EngineUpgradeView::OnViewHiding() {
    HideUpgradeResultPopup();
    m_ForcedOutcome.reset();
}

void EngineUpgradeView::OnViewHidden() {
    Asset(Events::LobbyCamera)->Raise(true);
    SaveHideVxEngine();
}

// Does nothing if the toggle ends where it began. If the selected car belongs to the segment on
// show, the change goes out as an event; otherwise the preference and the user's engine data are
// written directly.
void EngineUpgradeView::SaveHideVxEngine() {
    const bool isHidden = m_CurrentHideVxEngineState;
    if (isHidden == UserEngines().hideVxEngine) return;
    if (Car().carSegment == m_CarSegment) return Asset(Events::HideVxEngine)->Raise(isHidden);
    Preferences::SetBool(CarPreferences::HideVisualEngine, isHidden);
    UserEngines().hideVxEngine = isHidden;
}

void EngineUpgradeView::SetEngineType(int index) {
    // The exchange stores the new index and yields the old one: from -1 to 0 it goes on, from 0 to
    // 0 it returns.
    if (std::exchange(m_SelectedCarEngine, index) == index) return;
    for (int tab = 0; tab < std::ssize(selectCarEngine); ++tab) selectCarEngine[tab]->SetActive(tab == index);
    const std::vector<Ref<CarSegment>>& segments = Asset<CarSegmentContainer>()->carSegments;
    // An index past the last segment still moves the tab mark but leaves the engine on show as it
    // was.
    if (index < std::ssize(segments)) InitializeForSegment(segments[index]);
}

void EngineUpgradeView::InitializeForSegment(Ref<CarSegment> segment) {
    m_CarSegment = segment;
    // An attempt begun on the other tab must stop before its callbacks can act on the new segment.
    engineUpgradeAnimator->StopAnimation();
    if (UserEngines().CurrentEngine(segment)) return ResetToDefault();

    Log::Error("Not found car segment in user engine container");
    ShowOops(MessageType::Information, "Common Error Message");
    upgradeButton->SetActive(false);
    rayBlockerObject->SetActive(true);
    // By then the input blocker is down again, and the opener has left and taken its place on the back stack.
    Tweens::DelayedCall(2 * ViewMotionSeconds, {this, &EngineUpgradeView::OnBack});
}

// Also the way out of a finished, cancelled or refused attempt. The current engine has to be read
// first, since IsAtTopLevel and all the drawing below depend on it. The next engine is read even
// at the top level, so the lookup must yield one there too.
void EngineUpgradeView::ResetToDefault() {
    m_CurrentCarEngine = UserEngines().CurrentEngine(m_CarSegment);
    m_NextCarEngine = Asset<CarEngineContainer>()->GetEngine(m_CarSegment, m_CurrentCarEngine->engineLevel + 1);
    m_IsWithInsurance = m_IsWithFailStack = false;
    m_ForcedOutcome.reset();
    m_UpgradeStartAudioEvent.Stop();

    // The toggles are set silently, as their handlers would check funds and stacks and could open
    // a popup. That is why the two flags are cleared by hand above.
    insuranceToggle->SetIsOnWithoutNotify(false);
    failStackToggle->SetIsOnWithoutNotify(false);
    rayBlockerObject->SetActive(false);
    if (IsAtTopLevel()) {
        cancelUpgradeButton->SetActive(false);
        upgradeButton->SetActive(false);
    } else if (cancelUpgradeButton->IsActiveSelf()) {
        // The cancel button is still up only when the attempt ended before RequestUpgrade hid it;
        // then the two buttons swap. After a request there is nothing to swap, and the upgrade
        // button simply appears.
        ReplaceControl(*cancelUpgradeButton, *upgradeButton);
    } else {
        upgradeButton->SetActive(true);
    }
    engineParticleEffect->SetActive(true);
    ShowLabels();
    ShowSuccessRatio();
    ShowStats(currentStats, *m_CurrentCarEngine);
    ShowStats(nextStats, *m_NextCarEngine);
    ShowLevelBar();
}

void EngineUpgradeView::HideUpgradeResultPopup() {
    upgradeResultPopup->OnBack();
}

// A price whose item is no known currency counts as engine tokens.
CurrencyType EngineUpgradeView::PriceCurrency() const {
    return CurrencyTypeOf(m_NextCarEngine->price.itemId).value_or(CurrencyType::EngineToken);
}

void EngineUpgradeView::ShowLabels() {
    maxEngineText->SetActive(IsAtTopLevel());
    for (const Ref<SceneObject>& object : upgradeEngineObjects) object->SetActive(!IsAtTopLevel());
    hideVxEngineButton->Object().SetActive(IsAtTopLevel());
    hideVxEngineButton->SetIsOnWithoutNotify(m_CurrentHideVxEngineState);

    currentEngineLevel->SetText(ToText(m_CurrentCarEngine->engineLevel));
    nextEngineLevel->SetText(ToText(m_NextCarEngine->engineLevel));
    nextEngineLevelButtonText->SetText(ToText(m_NextCarEngine->engineLevel));
    const SpritePtr currency = CurrencyIcon(PriceCurrency());
    upgradePrice->SetPrice(currency, m_NextCarEngine->price.count);
    upgradeButtonPrice->SetPrice(currency, m_NextCarEngine->price.count);
    insurancePrice->SetPrice(currency, m_NextCarEngine->insurancePrice);
    failStackCount->SetText(ToText(FailStacks()));
}

// Power comes from the selected car's default torque plus the engine's gain. With 400 and 50 Nm,
// 450 * 5500 / 7127 is about 347.3, shown as 348; the bar uses the unrounded figure as a share of
// the peak power.
void EngineUpgradeView::ShowStats(const EngineStats& stats, const CarEngine& engine) const {
    stats.level->SetText(ToText(engine.engineLevel));
    stats.speed->SetText(Localized("Engine Speed Gain", engine.upgradeSpeedKmh));
    stats.torque->SetText(Localized("Engine Torque Gain", engine.upgradeTorqueNm));
    stats.breaking->SetText(Localized("Engine Torque Gain", engine.upgradeBreakingTorqueNm));
    const float power = (Car().defaultEngineTorque + engine.upgradeTorqueNm) * HorsepowerPerNewtonMetre;
    stats.power->SetText(Localized("Engine Power Figure", std::ceil(power)));
    stats.powerFill->SetFillAmount(power / Asset<CarPeakPerformanceData>()->Value().maxEnginePowerHp);
}

// The ratio and the bonus are both in per cent. A ratio of 40 with 4 fail stacks worth 1.5 each
// gives 46, which fills 0.46 of the image; the sum is held between 0 and 100.
void EngineUpgradeView::ShowSuccessRatio() {
    const float bonus = m_IsWithFailStack ? ChanceOfEachFailStack(m_NextCarEngine->engineLevel) * FailStacks() : 0;
    const float chance = Clamp(m_NextCarEngine->visibleUpgradeSuccessRatio + bonus, 0.0f, 100.0f);
    successRatio->SetText(IsAtTopLevel() ? Localized("Max") : FormatText("{0:0.##}<size=50%>%</size>", chance));
    successRatioImage->SetFillAmount(IsAtTopLevel() ? 1 : chance / 100);
}

void EngineUpgradeView::ShowLevelBar() {
    const int level = m_CurrentCarEngine->engineLevel;
    // Without the cast, integer division would leave the bar empty at every level below the
    // maximum.
    engineLevelProgressSlider->SetFillAmount(static_cast<float>(level) / MaxEngineLevel);
    for (const Ref<SliderEngineLevelItem>& marker : sliderEngineLevelItems) {
        // At level 3, the markers up to 3 count as reached and marker 4 is flagged as the next
        // one.
        marker->SetLevel(marker->level <= level, m_CarSegment, marker->level == level + 1);
    }
}

void EngineUpgradeView::OnToggleInsurance(bool isOn) {
    const int tokens = Asset<CurrencyScriptableData>()->Balance(CurrencyType::EngineToken);
    if (isOn && tokens < m_NextCarEngine->insurancePrice) {
        // The toggle has already moved when this runs, so a refusal puts it back to the last
        // accepted state without calling this handler again.
        insuranceToggle->SetIsOnWithoutNotify(m_IsWithInsurance);
        return LeaveForStore();
    }
    m_IsWithInsurance = isOn;
}

void EngineUpgradeView::OnToggleFailStack(bool isOn) {
    // With no stacks to spend the flag stays off and the toggle drops back. The flag must be set
    // before ShowSuccessRatio, which reads it.
    m_IsWithFailStack = isOn && FailStacks() > 0;
    failStackToggle->SetIsOnWithoutNotify(m_IsWithFailStack);
    ShowSuccessRatio();
    if (isOn && !m_IsWithFailStack) ShowOops(MessageType::Warning, "Not Enough Fail Stack To Spent");
}

void EngineUpgradeView::LeaveForStore() {
    // For coins the screen stays open under the popup; for any other currency it hides.
    if (PriceCurrency() == CurrencyType::Coin) return GlobalUI()->ShowNotEnoughCoinsPopup(Ref<VelkorBaseView>(this));
    GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Currency Message", GetType(), ShopTab::EngineTokens);
    Hide(false, false);
}

void EngineUpgradeView::OnEngineLevelUpgrade() {
    if (m_CurrentCarEngine->engineLevel == m_NextCarEngine->engineLevel) {
        return ShowOops(MessageType::Information, "You Reached At Max Engine Level");
    }
    // Insurance is paid on top of the price: 20 with insurance at 5 needs 25, and a balance of
    // exactly 25 is enough.
    const int cost = m_NextCarEngine->price.count + (m_IsWithInsurance ? m_NextCarEngine->insurancePrice : 0);
    if (Asset<CurrencyScriptableData>()->Balance(PriceCurrency()) < cost) return LeaveForStore();

    // The popup of an attempt that left the level unchanged may still be open over this screen.
    HideUpgradeResultPopup();
    m_UpgradeStartAudioEvent.Play();
    ReplaceControl(*upgradeButton, *cancelUpgradeButton);
    rayBlockerObject->SetActive(true);
    engineUpgradeAnimator->StartUpgradeProgress(m_IsWithFailStack, {this, &EngineUpgradeView::RequestUpgrade},
                                                {this, &EngineUpgradeView::OnAnimationFinished});
}

// Serves both the cancel button and a refused answer. The reset also silences the charging sound
// and lowers the blocker.
void EngineUpgradeView::OnCancelUpgrade() {
    engineUpgradeAnimator->StopAnimation();
    ResetToDefault();
}

// Once the request is out the attempt can no longer be taken back, so the cancel button goes
// first. An empty forced outcome equals neither true nor false, which leaves both force flags off;
// at most one is ever set.
void EngineUpgradeView::RequestUpgrade() {
    cancelUpgradeButton->SetActive(false);
    Asset<EngineUpgradeRequestScriptableEvent>()->Raise({.carSegment = m_CarSegment,
                                                         .isInsured = m_IsWithInsurance,
                                                         .failedStackEnabled = m_IsWithFailStack,
                                                         .isEngineSuccess = m_ForcedOutcome == true,
                                                         .isEngineFailure = m_ForcedOutcome == false});
}

void EngineUpgradeView::OnEngineUpgraded(const EngineUpgradedEventEventArg& answer) {
    // Stored before the animator is told, because OnAnimationFinished reads it from here.
    m_UpgradedEventEventArg = answer;
    engineUpgradeAnimator->OnUpgradeResponseReceived();
    engineParticleEffect->SetActive(false);
    // A good answer ends here, and the animator calls OnAnimationFinished in its own time. Any
    // other stops the animation, so that method may rely on having an engine.
    if (answer.upgradedCarEngine && answer.errorMessage.empty()) return;
    OnCancelUpgrade();
    // Too few tokens or coins leads to where they come from, as when this phone counts too few.
    if (answer.isShortOfFunds) return LeaveForStore();
    ShowOops(MessageType::Error, "Common Error Message");
}

// Must compare with the engine from before the attempt: from level 7, an answer of 7 opens the
// small popup on this screen, while 8 or 6 opens the full view.
void EngineUpgradeView::OnAnimationFinished() {
    const EngineUpgradedEventEventArg& answer = m_UpgradedEventEventArg;
    const EngineUpgradePopupData outcome{.success = answer.isUpgradeSuccess,
                                         .engineLevel = answer.upgradedCarEngine->engineLevel,
                                         .failStack = answer.failedStackCount};
    // A failure costs no level when it was insured, nor at the lowest levels.
    if (outcome.engineLevel == m_CurrentCarEngine->engineLevel) {
        upgradeResultPopup->Show(outcome);
    } else {
        GlobalUI()->ShowView<EngineUpgradePopup>(outcome);
    }
    (outcome.success ? m_UpgradeSuccessAudioEvent : m_UpgradeFailAudioEvent).PlayOneShot();
    // Comes last, since it replaces the current engine that the comparison above needs.
    ResetToDefault();
}

}  // namespace NORV::Velkor
