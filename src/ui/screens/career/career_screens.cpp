/*
 * Leads the player through choosing a career, following its ranks and asking for promotion. The
 * selection view opens the progress view for the active career and the display view for another
 * one, where it can be taken. Both get the career to show from their data, while the active career
 * in CareerData decides what may be done with it. Requests raise Processing and lower it again in
 * their answer. The progress view runs two countdowns, which stop when it is hidden; the
 * on-boarding view shows and hides the views of tutorial steps.
 */
#include "ui/screens/career/career_screens.h"

#include <cmath>

#include "core/base/localization_util.h"
#include "core/data/audio_events.h"
#include "core/data/variables.h"
#include "economy/data/currency_data.h"
#include "economy/data/inventory.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/themes/career_theme_handler.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/career/career_missions.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

constexpr const char* PromotionTimerId = "CareerPromotionTimerId";

DateTime ServerNow() {
    return Asset<DateTimeVariable>()->Value();
}

// Whatever is not the key's id counts as coins, an empty id included.
CurrencyType TimeCutCurrency(const std::string& currencyId) {
    return currencyId == Constant::KeyItemId ? CurrencyType::Key : CurrencyType::Coin;
}

/// What the display and the progress screen have in common.
void PresentCareer(CareerType career, const VelkorBaseView& view, Image& icon, Text& rankingTitle) {
    for (const Ref<CareerThemeHandler>& theme : view.careerThemeHandlers) theme->Init(career);
    // The themes are told even of None, but the icon and the title then stay as they are, since
    // there is no career to take them from.
    if (career == CareerType::None) return;
    icon.SetSprite(Catalogue::Load<Sprite>(Asset<CareerData>()->Value().careerIcons[career]));
    rankingTitle.SetText(Localized(career == CareerType::Police ? "Police Ranking" : "Drifter Ranking"));
}

}  // namespace

// Returns a key for the string table, not a text to show; the caller passes it through Localized.
const char* CareerProgressKey(CareerType career) {
    if (career == CareerType::None) return "Career Progress";
    return career == CareerType::Police ? "Police Career Progress" : "Drifter Career Progress";
}

void CareerSelectionView::OnEnable() {
    // Clears the mark left by an earlier pick, so that no card looks chosen when the view opens
    // again.
    drifterSelectTween->SetStateOut();
    policeSelectTween->SetStateOut();
}

// The player's own career leads straight to its progress; another one is first presented, with the
// button to select it.
void CareerSelectionView::Pick(CareerType career, UITweenPreset& selectTween) {
    if (m_CareerData->GetActiveCareerType() == career) {
        ContextUIManager()->ShowView<CareerProgressView>(CareerProgressViewData{.careerType = career});
    } else {
        ContextUIManager()->ShowView<CareerDisplayView>(CareerDisplayViewData{.careerType = career});
    }
    selectTween.PlayTweenIn();
    Hide(false, false);
}

void CareerSelectionView::OnBack() {
    // Without a career there is no way home from here: the player gets a message and the view
    // stays open.
    if (m_CareerData->GetActiveCareerType() == CareerType::None) {
        return GlobalUI()->ShowToastMessageView("Select Career Message", MessageType::Error);
    }
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

void CareerDisplayView::OnDataShown(const CareerDisplayViewData& data) {
    m_CareerType = data.careerType;
    PresentCareer(m_CareerType, *this, *iconImage, *titleText);
    titleDescription->SetText(
        Localized(m_CareerType == CareerType::Drifter ? "Drifter Career Description" : "Police career Description"));
    // There is nothing to select when the career shown is already the player's.
    selectCareer->SetActive(m_CareerType != m_CareerData->GetActiveCareerType());
    careerDisplayHandler->InitData(m_CareerType);
}

void CareerDisplayView::OnSelectButton() {
    Asset(Events::Processing)->Raise(true);
    // With nobody bound to carry out the choice, the failure takes the same path as a real answer,
    // so that Processing is lowered again.
    if (!m_CareerData->onCareerSelection) return OnCareerChanged(false, "Failed");
    m_CareerData->onCareerSelection.Invoke(m_CareerType, {this, &CareerDisplayView::OnCareerChanged});
}

void CareerDisplayView::OnCareerChanged(bool isSuccess, const std::string& message) {
    Asset(Events::Processing)->Raise(false);
    Log::Info("{0} Career Selected {1}", m_CareerType, isSuccess);
    // After a failure the view stays open, and the player can try again.
    if (!isSuccess) return GlobalUI()->ShowToastMessageView(message, MessageType::Error);
    ContextUIManager()->ShowView<HomeView>();
    Hide(false, false);
}

void CareerDisplayView::OnBack() {
    Hide(false, false);
    ContextUIManager()->ShowView<CareerSelectionView>();
}

void CareerProgressView::OnViewCreate() {
    const CareerType career = m_CareerData->GetActiveCareerType();
    for (const Ref<CareerThemeHandler>& theme : careerThemeHandlers) theme->Init(career);
    if (drifterCareerRankBG) drifterCareerRankBG->Object().SetActive(career == CareerType::Drifter);
    // Added once, when the view is made, and kept while it is hidden. That is why the rank and
    // experience handlers first ask IsOpen.
    m_CareerData->onCareerRankChange.Add(this, &CareerProgressView::OnCareerRankUp);
    m_CareerData->onCareerXpChange.Add(this, [this](int, bool) {
        if (IsOpen()) careerProgressHandler->OnCareerMissionClaimed();
    });
    tabGroupHandler->onTabSelect.Add(this, &CareerProgressView::OnTabChange);
    for (const Ref<UITweenPreset>& tween : tabTweens) {
        // OnTabChange locks the tab buttons; the end of the page's fade is what unlocks them.
        tween->inTween.onCompleteEvent.Add(this, &CareerProgressView::OnTabAnimationComplete);
    }
}

void CareerProgressView::OnDataShown(const CareerProgressViewData& data) {
    Asset(Events::ChangeGameMusic)->Raise(GameMusicType::CareerProgress);
    m_CareerType = data.careerType;
    viewTitleText->SetText(Localized(CareerProgressKey(data.careerType)));
    PresentCareer(data.careerType, *this, *iconImage, *titleText);
    if (drifterCareerRankBG) drifterCareerRankBG->Object().SetActive(data.careerType == CareerType::Drifter);
    careerProgressHandler->InitData(data.careerType);

    if (const Career* career = m_CareerData->Value().gameCareerConfig.Find(m_CareerType)) {
        m_CurrentCurrencyId = career->reduceTimeCurrency.currencyId;
        m_CurrentReduceTimeInPercentage = career->reduceTimeCurrency.reduceTimeInPercentage;
        m_CurrentRatePerMinute = career->reduceTimeCurrency.ratePerMinute;
    }
    if (m_CurrentCurrencyId.empty()) {
        Log::Error("Currency Id is null or empty for reduce timer module");
    } else {
        currencyIconInReduceTimeButton->SetSprite(CurrencyIcon(TimeCutCurrency(m_CurrentCurrencyId)));
    }

    const CareerType own = m_CareerData->GetActiveCareerType();
    // If the player has no career and None is shown, the two are equal, so None has to be ruled
    // out separately.
    const bool isOwn = own != CareerType::None && own == m_CareerType;
    promotionButton->SetActive(true);
    if (isOwn) {
        ManagePromotionElements();
    } else {
        // Promotion belongs to the player's own career; for another one its controls are all put
        // away.
        promotionButton->SetActive(false);
        reduceTimerButton->SetActive(false);
        promotionDetailParent->SetActive(false);
    }
    switchButton->SetActive(isOwn);
    payAmountToReduceTimeText->SetText(LocalizationUtil::GetLocalizationValue(
        reduceTimeText, StringTable::Ui, {FormatText("{0}", m_CurrentReduceTimeInPercentage)}));

    // The missions are drawn anew at the end of the phone's day.
    m_DayCountdown.Stop();
    // The day ends at 23:59:59 local time, which is midnight plus 86399 seconds. Opened at
    // 22:00:00, the view counts down from 1:59:59.
    const DateTime today = ServerNow().ToLocalTime().Date();
    m_DayCountdown = StartRoutine(CountDownToDayEnd(today.AddSeconds(24 * 60 * 60 - 1)));
    // Opens on the ranks when a promotion can be asked for, and on the missions otherwise.
    tabGroupHandler->OnSelectTab(HasEnoughXPForPromotion() ? RanksTab : MissionsTab);
}

void CareerProgressView::OnViewHidden() {
    // Both routines write to this view's texts each second. OnDataShown starts them again as
    // needed.
    m_PromotionCountdown.Stop();
    m_DayCountdown.Stop();
}

// Judges the active career, whichever one the view shows. At rank 3 it looks at rank 4, and
// experience equal to the requirement is enough.
bool CareerProgressView::HasEnoughXPForPromotion() const {
    const Career* career = m_CareerData->ActiveCareer();
    if (!career) return false;
    const PlayerCareerProgression& progression = m_CareerData->Progression();
    // The next rank is the entry at the current rank's index; past the top there is none to reach.
    const CareerRank* next = career->Rank(progression.currentRank + 1);
    return next && progression.rankXp >= next->requiredRankXp;
}

// Fits the controls to one of three states: a promotion is running, one can be requested, or the
// top rank is reached. Lack of experience does not hide the request button; OnRequestForPromotion
// answers that with a message.
void CareerProgressView::ManagePromotionElements() {
    const ScriptableTimer& timer = m_Timers->GetTimer(PromotionTimerId);
    if (timer.IsRunning()) {
        promotionDetailParent->SetActive(true);
        // A cut is offered while at least a full minute is left, the same limit at which
        // StartPromotionTimer withdraws it.
        const bool canCut = timer.GetTimeSpan() >= TimeSpan::FromMinutes(1);
        reduceTimerButton->SetActive(canCut);
        payAmountToReduceTimeText->Object().SetActive(canCut);
        promotionButton->SetActive(false);
        m_PromotionCountdown.Stop();
        m_PromotionCountdown = StartRoutine(StartPromotionTimer());
        return;
    }
    promotionDetailParent->SetActive(false);
    reduceTimerButton->SetActive(false);
    const Career* career = m_CareerData->ActiveCareer();
    // With 5 ranks the button is shown up to rank 4 and hidden at rank 5.
    promotionButton->SetActive(career && m_CareerData->Progression().currentRank < std::ssize(career->ranks));
}

// A wait of 26 hours has one whole day taken off and reads as 2 hours.
std::string FormatPromotionWait(TimeSpan left) {
    // Within a day, after a blank that keeps it off its caption; each letter set off from its digits.
    return " " + FormatTimeLeft(left - TimeSpan::FromDays(left.Days()), TimeFields::HoursMinutesSeconds,
                                TimeForm::SpacedSmallLetters);
}

Routine CareerProgressView::StartPromotionTimer() {
    // Read by its id each second: a cut starts the same timer again with its new end.
    for (;;) {
        const ScriptableTimer& timer = m_Timers->GetTimer(PromotionTimerId);
        const TimeSpan left = timer.GetTimeSpan();
        // Ends by itself when the timer stops or runs out. The panel is put away elsewhere, by
        // OnCareerRankUp or ManagePromotionElements.
        if (!timer.IsRunning() || left <= TimeSpan::Zero()) co_return;
        timerText->SetText(FormatPromotionWait(left));
        timerText->Object().SetActive(true);
        // The price falls as the wait shrinks, so it is worked out again each second. ReduceTimer
        // tests the balance against this stored amount, the one the player sees.
        m_CurrentAmountToReduceTime = GetAmount(timer);
        amountTextOfReduceTimeButton->SetText(FormatText("{0}", m_CurrentAmountToReduceTime));
        if (left < TimeSpan::FromMinutes(1)) {
            payAmountToReduceTimeText->Object().SetActive(false);
            reduceTimerButton->SetActive(false);
        }
        co_await Seconds(1);
    }
}

// The price of cutting a share of the time left, rounded up. With 50 percent, 10.5 minutes left
// and a rate of 2, it is 50 * 10.5 / 100 * 2 = 10.5, which becomes 11. The clamp keeps an odd
// percentage from giving a negative price or one for more than the whole wait.
double CareerProgressView::GetAmount(const ScriptableTimer& timer) const {
    const double share = std::clamp<double>(m_CurrentReduceTimeInPercentage, 0, 100);
    return std::ceil(share * timer.GetTimeSpan().TotalMinutes() / 100 * m_CurrentRatePerMinute);
}

Routine CareerProgressView::CountDownToDayEnd(DateTime expiry) {
    for (;;) {
        const TimeSpan left = expiry - ServerNow().ToLocalTime();
        // The same fields and units as every other time left, so that Arabic reads them in its own order.
        resetMissionTimerText->SetText(FormatTimeLeft(left, TimeFields::HoursMinutesSeconds, TimeForm::SmallLetters));
        // Tested after the text is written, so that the end of the countdown is shown before the
        // routine finishes.
        if (left <= TimeSpan::Zero()) co_return;
        co_await Seconds(1);
    }
}

void CareerProgressView::OnRequestForPromotion() {
    if (!HasEnoughXPForPromotion())
        return GlobalUI()->ShowToastMessageView("Not enough XP Message", MessageType::Error);
    // Has to return before Processing is raised, since without a handler no answer would come to
    // lower it.
    if (!m_CareerData->requestForPromotion) return;
    Asset(Events::Processing)->Raise(true);
    m_CareerData->requestForPromotion.Invoke({this, [this](bool isSuccess, const std::string& message) {
                                                  Asset(Events::Processing)->Raise(false);
                                                  if (!isSuccess)
                                                      return GlobalUI()->ShowToastMessageView(message,
                                                                                              MessageType::Error);
                                                  // After a success the state of the timer decides
                                                  // whether the countdown or the button is shown.
                                                  ManagePromotionElements();
                                              }});
}

void CareerProgressView::ReduceTimer() {
    const CurrencyType currency = TimeCutCurrency(m_CurrentCurrencyId);
    const int amount = static_cast<int>(std::ceil(m_CurrentAmountToReduceTime));
    // Only a check of the balance; nothing is taken from it here.
    if (!Asset<CurrencyScriptableData>()->HasEnoughCurrency(currency, amount)) {
        GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Currency To Reduce Timer",
                                               TypeId::Of<CareerProgressView>(), ShopTab::Keys);
        return Hide(false, false);
    }
    if (!m_CareerData->reduceTimeOrCompletePromotion) return;
    Asset(Events::Processing)->Raise(true);
    // The answer just lowers Processing. A new end of the timer is picked up by the running
    // countdown at its next second.
    m_CareerData->reduceTimeOrCompletePromotion.Invoke(
        {.isTimeReduce = true, .responseAction = {this, [](const UpgradePromotionOrReduceTimeResult*) {
                                                      Asset(Events::Processing)->Raise(false);
                                                  }}});
}

void CareerProgressView::OnCareerRankUp(int currentLevelOfPlayer, bool) {
    // A hidden view needs no update, as OnDataShown sets up the ladder and the controls again.
    if (!IsOpen()) return;
    careerProgressHandler->ReInitItemsAfterPromotion(currentLevelOfPlayer);
    // Stopped before the panel is hidden, so that the countdown does not go on writing to it.
    m_PromotionCountdown.Stop();
    reduceTimerButton->SetActive(false);
    promotionDetailParent->SetActive(false);
    const Career* career = m_CareerData->ActiveCareer();
    promotionButton->SetActive(career && currentLevelOfPlayer < std::ssize(career->ranks));
}

void CareerProgressView::OnTabChange(int index) {
    // Locked while the page fades in, so that a second tap cannot start another change halfway.
    for (const Ref<Button>& button : tabButtons) button->SetInteractable(false);
    for (int page = 0; page < std::ssize(tabPages); ++page) tabPages[page]->SetActive(page == index);
    if (index >= 0 && index < std::ssize(tabTweens)) {
        // Put out first, so that a page that has been seen before fades in from nothing again.
        tabTweens[index]->SetStateOut();
        tabTweens[index]->PlayTweenIn();
    } else {
        // Without a tween no completion event would come, and the buttons would stay locked.
        OnTabAnimationComplete();
    }
}

void CareerProgressView::OnTabAnimationComplete() {
    for (const Ref<Button>& button : tabButtons) button->SetInteractable(true);
}

void CareerProgressView::ShowCareerSelectionView() {
    Hide(false, false);
    ContextUIManager()->ShowView<CareerSelectionView>();
}

void CareerProgressView::OnBack() {
    // A player without a career is sent back to the selection rather than home.
    if (m_CareerData->GetActiveCareerType() == CareerType::None) return ShowCareerSelectionView();
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

void CareerOnBoardingView::OnViewCreate() {
    const Asset<TutorialEvents> tutorial;
    tutorial->CompletedTutorialStep.Add(this, &CareerOnBoardingView::CompletedTutorialStep);
    tutorial->AllTutorialCompleted.Add(this, &CareerOnBoardingView::AllTutorialCompleted);
}

void CareerOnBoardingView::OnDataShown(const CareerOnBoardingViewData& data) {
    if (!data.tutorialStep) return;
    // A step type without an entry gives an empty reference, and nothing is shown for it.
    if (const auto view = tutorialStepViews.ValueOr(data.tutorialStep->GetType(), {})) view->Show();
}

void CareerOnBoardingView::CompletedTutorialStep(TutorialStep& step) {
    const Ref<VelkorBaseView> view = tutorialStepViews.ValueOr(step.GetType(), {});
    // A view that has already been closed is not hidden a second time.
    if (view && view->Object().IsActive()) view->Hide(false, false);
}

}  // namespace NORV::Velkor
