/*
 * Runs the two licence dialogs of a traffic stop: the officer's, which ends in an arrest or a
 * dismissal, and the drifter's, which ends in a real or a fake licence. Each OnDataShown stores
 * the answer callback, finds the progression of the active career, subscribes to it and then calls
 * FillLicense, which reads that progression and so must come last. The countdown on the card is
 * display alone: running out of time arrives as an event from the progression. Hiding stops the
 * countdown, while the subscriptions last until OnDestroy, so the event handlers check IsOpen.
 */
#include "ui/screens/hud/chase/license_views.h"

#include "backend/data/backend_player.h"
#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "car/driving/game_play_car_controller.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "economy/data/currency_data.h"
#include "gameplay/career/abilities/drifter_fake_id_ability.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/drifter_ability_controller.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/hud/career/game_play_career_group.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// The arrest and the fake licence are priced in Keys or coins; any other id keeps the type that was there.
void ReadCurrency(const std::string& currencyId, CurrencyType& type) {
    if (currencyId == Constant::KeyItemId) type = CurrencyType::Key;
    if (currencyId == Constant::CoinItemId) type = CurrencyType::Coin;
}

// The badge is inactive while its item changes and ends up active whatever its state before. A
// null tag uses the form of SetBadgeItem that takes no argument.
void ShowBadge(CareerBadgeUiItem& badge, const PlayerTagData* tag) {
    badge.Object().SetActive(false);
    tag ? badge.SetBadgeItem(*tag) : badge.SetBadgeItem();
    badge.Object().SetActive(true);
}

}  // namespace

// The method can be const because it changes the texts behind the references, not the card's own
// fields. One colour marks the status and the three figures alike, so a single call must set them
// all.
void LicenseCard::ShowRisk(bool isRisky, int highestSpeed, int timesStopped, int driftPoints) const {
    const Color color = isRisky ? riskyColor : normalColor;
    riskStatus->SetText(Localized(isRisky ? "RISKY" : "NORMAL"));
    maxSpeed->SetText(std::to_string(highestSpeed));
    numberOfTimesStopped->SetText(std::to_string(timesStopped));
    driftPts->SetText(std::to_string(driftPoints));
    for (const Ref<Text>& text : {riskStatus, maxSpeed, numberOfTimesStopped, driftPts}) text->SetColor(color);
}

// The card is taken by value, so the routine works on its own copy of the references. If it is
// stopped midway the last line does not run and the text stays visible; the next countdown turns
// it on again.
Routine LicenseCountdown(LicenseCard card, float durationSeconds) {
    card.timerText->Object().SetActive(true);
    co_await CountDownSeconds(card.timerText, card.timerSlider, durationSeconds);
    card.timerText->Object().SetActive(false);
}

// The officer's side

void PoliceLicenseView::OnDataShown(const PoliceLicenseViewData& data) {
    m_ReponseCallback = data.onCheckIDResponse;
    m_ShowAnimationOverCallback = ShowCallback();
    // The view can be shown again, and a flag left from an earlier dismissal would silence the
    // message that the drifter has left.
    m_IsDrifterDismissed = false;
    const Asset<CareerData> career;
    if (career->GetActiveCareerType() == CareerType::Police) {
        m_ProgressionHold = career->Value().playerCareerConfig.playerCareerProgression;
        // The raw pointer comes out of m_ProgressionHold, so the two must change together. The
        // cast gives null for any other kind of progression, and the code that uses the pointer
        // tests for that.
        m_PoliceCareerProgression = dynamic_cast<PoliceCareerProgression*>(m_ProgressionHold.get());
    }
    if (m_PoliceCareerProgression) {
        // Each showing listens once, however often the view is shown.
        m_PoliceCareerProgression->onInteractionTimerExpire.RemoveAll(this);
        m_PoliceCareerProgression->investigationOverForPolice.RemoveAll(this);
        m_PoliceCareerProgression->onInteractionTimerExpire.Add(this,
                                                                &PoliceLicenseView::ArrestOrReleaseTimerCompleted);
        m_PoliceCareerProgression->investigationOverForPolice.Add(this,
                                                                  &PoliceLicenseView::OnInvestigationOverForPolice);
    }
    FillLicense(data.licenseIdData);
    career->playActivitySound(ActivitySoundType::Cop_Ask_for_License);
}

void PoliceLicenseView::FillLicense(const LicenseIdData& license) {
    // The licence is kept because OnArrestDrifter needs to know later whether the ID was real and
    // the drifter risky.
    m_LicenseIdData = license;
    const PoliceCareer& police = Asset<CareerData>()->Value().gameCareerConfig.policeCareer;
    m_ForceArrestCurrencyId = police.forceArrestConfig.currencyId;
    m_ForceArrestAmount = police.forceArrestConfig.forceArrestAmount;
    ReadCurrency(m_ForceArrestCurrencyId, m_CurrencyTypeForArrest);

    card.displayNameText->SetPlainText(ShownPlayerName(license.playerName));
    displayplayerId->SetPlainText(license.drifterBackendId);
    card.accountCreated->SetText(FormatSentDate(license.accountCreated));
    card.playerProfileModel->SetProfile(license.drifterBackendId, &license.playerTag, license.profileAvatarUrl);
    ShowBadge(*card.careerBadgeUiItem, &license.playerTag);

    // Only the real licence of a risky drifter is arrested for nothing.
    const bool isRisky = license.isRealIdShown && license.isPlayerRisky;
    // A real ID of a risky drifter reads RISKY and costs nothing to arrest. A real ID of a normal
    // drifter and a fake ID of a risky one both read NORMAL and need payment, so the status does
    // not tell those two apart.
    m_PaymentRequiredForArrest = !isRisky;
    card.ShowRisk(isRisky, license.highestSpeed, license.numberOfTimesStopped, license.driftPoints);
    // The price is drawn only for the two currencies that have an icon in the map.
    const bool isPriced = m_PaymentRequiredForArrest && (m_ForceArrestCurrencyId == Constant::KeyItemId ||
                                                         m_ForceArrestCurrencyId == Constant::CoinItemId);
    if (isPriced) {
        currencyIcon->SetSprite(currencyIconMapping[m_CurrencyTypeForArrest]);
        currencyAmountText->SetText(std::to_string(m_ForceArrestAmount));
    }
    currencyRect->SetActive(isPriced);

    // Stopping comes before the tutorial check, so a countdown from an earlier filling cannot keep
    // running in a lesson, where no new one is started.
    m_TimerCoutine.Stop();
    // Without a police progression the stop counts as a normal one, with its clock and its Dismiss
    // button.
    const bool isTutorial = m_PoliceCareerProgression && m_PoliceCareerProgression->isTutorialRunning;
    rectTimer->SetActive(!isTutorial);
    dismissButton->SetInteractable(!isTutorial);
    // In the lesson the officer talks the player through the licence in a panel along the bottom of the screen: the
    // licence stands at the top, so that the panel leaves its record and the raised Arrest button whole.
    placement->SetJustify(isTutorial ? Align::Start : Align::Centre);
    if (!isTutorial) m_TimerCoutine = StartRoutine(LicenseCountdown(card, float(police.arrestOrReleaseTimer)));
}

// The callback given for the end of the show animation is passed on during the tutorial alone; a
// normal stop does not call it.
void PoliceLicenseView::OnViewShowOver() {
    if (m_PoliceCareerProgression && m_PoliceCareerProgression->isTutorialRunning && m_ShowAnimationOverCallback)
        m_ShowAnimationOverCallback();
}

void PoliceLicenseView::ArrestOrReleaseTimerCompleted(InteractionTimerType type) {
    // The event reports several kinds of timer, so other kinds are ignored, as is one that arrives
    // after the dialog has closed. This path sends no response: m_ReponseCallback is called from
    // the two buttons alone.
    if (type != InteractionTimerType::ArrestOrReleaseDrifterTimer || !IsOpen()) return;
    m_TimerCoutine.Stop();
    GlobalUI()->ShowToastMessageView("Dismissing Drifter Message", MessageType::Warning);
    Hide(false, false);
}

void PoliceLicenseView::OnInvestigationOverForPolice() {
    if (m_IsDrifterDismissed || !IsOpen()) return;
    GlobalUI()->ShowToastMessageView("Drifter Left The Room Message");
    Hide(false, false);
}

void PoliceLicenseView::OnDismissDrifter() {
    // The flag is set before the hide and the callback, so if either leads to the end of the
    // investigation, OnInvestigationOverForPolice does not announce that the drifter left.
    m_IsDrifterDismissed = true;
    Hide(false, false);
    if (m_ReponseCallback) m_ReponseCallback(false, false);
}

void PoliceLicenseView::OnArrestDrifter() {
    // This compares the balance and takes nothing from it. With too little currency the dialog
    // stays open, so the officer can still dismiss the drifter.
    if (m_PaymentRequiredForArrest &&
        !Asset<CurrencyScriptableData>()->HasEnoughCurrency(m_CurrencyTypeForArrest, m_ForceArrestAmount)) {
        return GlobalUI()->ShowToastMessageView("No Enough Currency To Arrest Drifter", MessageType::Error);
    }
    // This is the case the card showed as NORMAL: a risky drifter behind a fake ID, arrested for a
    // price.
    if (!m_LicenseIdData.isRealIdShown && m_LicenseIdData.isPlayerRisky) {
        GlobalUI()->ShowMessageView({.promptType = PromptType::SimpleMessage,
                                     .messageType = MessageType::Information,
                                     .titleText = Localized("Great Work"),
                                     .descriptionText = Localized("ARRESTED RISKY DRIFTER MESSAGE")});
    }
    Hide(false, false);
    // The first argument says that the drifter is arrested, the second whether the arrest has to
    // be paid for; a dismissal sends false for both.
    if (m_ReponseCallback) m_ReponseCallback(true, m_PaymentRequiredForArrest);
}

void PoliceLicenseView::OnViewHiding() {
    m_TimerCoutine.Stop();
}

// The countdown is stopped here as well, for a view that is destroyed without being hidden first.
void PoliceLicenseView::OnDestroy() {
    m_TimerCoutine.Stop();
    if (m_PoliceCareerProgression) {
        m_PoliceCareerProgression->onInteractionTimerExpire.RemoveAll(this);
        m_PoliceCareerProgression->investigationOverForPolice.RemoveAll(this);
    }
}

// The drifter's side

void DrifterLicenseView::OnDataShown(const DrifterLicenseViewData& data) {
    m_ReponseCallback = data.onShowIDResponse;
    const Asset<CareerData> career;
    if (career->GetActiveCareerType() == CareerType::Drifter) {
        m_ProgressionHold = career->Value().playerCareerConfig.playerCareerProgression;
        m_DrifterCareerProgression = dynamic_cast<DrifterCareerProgression*>(m_ProgressionHold.get());
    }
    if (m_DrifterCareerProgression) {
        m_DrifterCareerProgression->onInteractionTimerExpire.RemoveAll(this);
        m_DrifterCareerProgression->onUnfreezeDrifter.RemoveAll(this);
        m_DrifterCareerProgression->onInteractionTimerExpire.Add(this, &DrifterLicenseView::OnShowIdTimerComplete);
        m_DrifterCareerProgression->onUnfreezeDrifter.Add(this, &DrifterLicenseView::OnUnfreezeDrifter);
    }
    FillLicense();
    career->playActivitySound(ActivitySoundType::Cop_Ask_for_License);
}

// The drifter sees their own licence, so the values come from the local player's data and not from
// the data passed to OnDataShown. It runs after the progression is set, since the number of stops
// is read from it.
void DrifterLicenseView::FillLicense() {
    const BackendPlayer& backend = Asset<BackendPlayerScriptableData>()->Value();
    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    card.displayNameText->SetPlainText(ShownPlayerName(backend.DisplayName()));
    card.accountCreated->SetText(FormatDate(backend.loginResult.Account.Created));
    card.playerProfileModel->SetProfile(player.playerBackendId, &player.playerTagData, player.profileAvatarUrl);
    ShowBadge(*card.careerBadgeUiItem, nullptr);

    const Asset<CareerData> career;
    const auto* fakeIds = career->GetCareerAbility<DrifterFakeIdAbility>();
    // Without the ability both numbers fall back to 0 and the text reads "0/0"; with 2 held of 5
    // it reads "2/5".
    const int allowed = fakeIds ? fakeIds->Held() : 0;
    availableFakeId->SetText(fmt::format("{0}/{1}", allowed, fakeIds ? fakeIds->GetMaxAllowedFakeIds() : 0));

    const DrifterCareer& drifter = career->Value().gameCareerConfig.drifterCareer;
    // The cast drops the fraction, and the same whole number is both judged and displayed: 149.8
    // is tested and shown as 149.
    const int riskPoints = int(Asset<DriftDataVariable>()->Value().driftPointsForRisk);
    const bool isRisky = drifter.IsDrifterRisky(riskPoints);
    const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
    // The player may have no car, or a car without this part; the top speed is then shown as 0.
    const Ref<GamePlayCarController> controller = car ? car->Part<GamePlayCarController>() : nullptr;
    const int stops = m_DrifterCareerProgression ? m_DrifterCareerProgression->numberOfTimesStopped : 0;
    card.ShowRisk(isRisky, controller ? controller->HighestSpeed() : 0, stops, riskPoints);

    // Both buttons are hidden first, so each branch below has to turn on just the one it needs,
    // and nothing remains from an earlier showing.
    fakeButton->Object().SetActive(false);
    forceFakeButton->Object().SetActive(false);
    if (!isRisky) {
        // Only a drifter who has something to hide may show a fake.
        fakeButton->Object().SetActive(true);
        fakeButton->SetInteractable(false);
    } else if (allowed >= 1) {
        fakeButton->Object().SetActive(true);
        // An earlier showing may have left the button disabled through the branch above, so it is
        // enabled again explicitly.
        fakeButton->SetInteractable(true);
    } else {
        const std::string currencyId = fakeIds ? fakeIds->GameAbilityData().currencyId : std::string();
        // A missing ability also gives an empty id, so this return keeps the lines below from
        // using a null fakeIds.
        if (currencyId.empty()) return Log::Error("Currency ID is null or empty for Force Fake ID Ability");
        ReadCurrency(currencyId, m_ForceFakeCurrencyType);
        // The amount is stored with its currency type because OnForceShowFakeID checks the balance
        // against both when the button is pressed.
        m_ForceFakeCurrencyAmount = fakeIds->GameAbilityData().currencyAmount;
        currencyIcon->SetSprite(currencyIconMapping[m_ForceFakeCurrencyType]);
        currencyAmount->SetText(std::to_string(m_ForceFakeCurrencyAmount));
        forceFakeButton->Object().SetActive(true);
    }
    m_TimerCoutine.Stop();
    m_TimerCoutine = StartRoutine(LicenseCountdown(card, float(drifter.showIdTimer)));
}

void DrifterLicenseView::OnShowIdTimerComplete(InteractionTimerType type) {
    if (type != InteractionTimerType::ShowIdTimer || !IsOpen()) return;
    m_TimerCoutine.Stop();
    GlobalUI()->ShowToastMessageView("Time's Up Message", MessageType::Warning);
    Hide(false, false);
}

void DrifterLicenseView::OnUnfreezeDrifter() {
    if (IsOpen()) Hide(false, false);
}

// The real licence is answered through the callback; the two fake buttons go through the
// progression's own handlers instead.
void DrifterLicenseView::OnShowRealID() {
    if (m_ReponseCallback) m_ReponseCallback(true);
    Hide(false, false);
}

void DrifterLicenseView::OnShowFakeID() {
    // Each Hold is matched by the Release in OnFakeIdAnswer, so every way out of this method has
    // to lead there, the refusal included.
    m_Spinner.Hold();
    // Without a controller to take it, the answer would never come: that is a refusal.
    if (!m_DrifterCareerProgression || !m_DrifterCareerProgression->onFakeIdAbilityUsed) return OnFakeIdAnswer(false);
    m_DrifterCareerProgression->onFakeIdAbilityUsed({this, &DrifterLicenseView::OnFakeIdAnswer});
}

void DrifterLicenseView::OnForceShowFakeID() {
    // The balance is checked before the spinner is held, so a refusal here has nothing to release
    // and leaves the dialog open for another choice.
    if (!Asset<CurrencyScriptableData>()->HasEnoughCurrency(m_ForceFakeCurrencyType, m_ForceFakeCurrencyAmount))
        return GlobalUI()->ShowToastMessageView("NOT ENOUGH CURRENCY TO USE FAKE ID.", MessageType::Error);
    m_Spinner.Hold();
    if (!m_DrifterCareerProgression || !m_DrifterCareerProgression->onForceFakeIdUsed) return OnFakeIdAnswer(false);
    m_DrifterCareerProgression->onForceFakeIdUsed({this, &DrifterLicenseView::OnFakeIdAnswer});
}

void DrifterLicenseView::OnFakeIdAnswer(bool isFakeShown) {
    m_Spinner.Release();
    if (isFakeShown) {
        GlobalUI()->ShowToastMessageView("SHOWING FAKE LICENSE TO POLICE!", MessageType::Information);
    } else {
        GlobalUI()->ShowToastMessageView("SOMETHING WENT WRONG, SHOWING REAL LICENSE!", MessageType::Error);
    }
    // The show-ID timer or an unfreeze may have closed the dialog while the answer was pending, so
    // it is hidden only if still open.
    if (IsOpen()) Hide(false, false);
}

void DrifterLicenseView::OnViewHiding() {
    m_TimerCoutine.Stop();
}

void DrifterLicenseView::OnDestroy() {
    m_TimerCoutine.Stop();
    // The progression may be null when the view was never shown to an active drifter; otherwise
    // both subscriptions end here, so no event reaches a destroyed view.
    if (m_DrifterCareerProgression) {
        m_DrifterCareerProgression->onInteractionTimerExpire.RemoveAll(this);
        m_DrifterCareerProgression->onUnfreezeDrifter.RemoveAll(this);
    }
}

}  // namespace NORV::Velkor
