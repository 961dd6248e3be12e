/*
 * Drives the officer's part in a chase, from the alert through the live panel and the timed claim
 * to the summary. Requests leave as events of WantedSystemEventCollection, and the answers come
 * back as callbacks or as further events. The alert and the claim each run a countdown routine,
 * which is stopped on new data, on either button and on hiding, so that no old timer closes a
 * later showing. Views are reused, so each showing must reset what the last one left behind.
 * Callbacks held in the view data are copied before the view hides.
 */
#include "ui/screens/hud/chase/police_chase_views.h"

#include <cmath>

#include "economy/data/currency_data.h"
#include "economy/data/game_inventory_data.h"
#include "gameplay/career/abilities/police_wanted_bust_ability.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/police_ability_controller.h"
#include "online/data/wanted_system_events.h"
#include "platform/audio/audio.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/time.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

void SetProfile(BaseProfileModel& picture, const OnlineUserModel& player) {
    picture.SetProfile(player.userId, &player.extraPayload.playerTagData, {});
}

/// What the officer is told of an arrest that the server did not make; nothing of one that it made.
const char* RefusalOf(BustAnswer answer) {
    // Null means that there is nothing to tell, and the callers test for it before they show a
    // toast.
    switch (answer) {
        case BustAnswer::Made:
            return nullptr;
        case BustAnswer::TakenByAnother:
            return "Someone already accepted the drifter bust request.";
        case BustAnswer::DrifterLeft:
            return "Drifter Left The Room Message";
        // Leaves the switch for the general message below, which a value outside the listed ones
        // would also get.
        case BustAnswer::TimeUp:
            break;
    }
    return "Dismissing Drifter Message";
}

/// The title of a catch's summary: a reward owed for a freeze is no arrest.
const char* CatchTitleOf(BustAnswer end) {
    // An arrest made by another officer counts as a catch too, so it shares the title with one's
    // own. The switch has no default, which lets a compiler warn when a new answer is not handled.
    switch (end) {
        case BustAnswer::Made:
        case BustAnswer::TakenByAnother:
            break;
        case BustAnswer::TimeUp:
            return "Drifter Let Go Title";
        case BustAnswer::DrifterLeft:
            return "Drifter Left Title";
    }
    return "Drifter Caught Title";
}

/// The gavel only for an arrest: a hand for a drifter stopped and let go, the way out for one who left.
const char* CatchIconOf(BustAnswer end) {
    // Must group the answers as CatchTitleOf does, or the icon and the title of one summary would
    // disagree.
    switch (end) {
        case BustAnswer::Made:
        case BustAnswer::TakenByAnother:
            break;
        case BustAnswer::TimeUp:
            return "front_hand";
        case BustAnswer::DrifterLeft:
            return "logout";
    }
    return "gavel";
}

}  // namespace

// A count above the row's length is ignored and the row keeps what it showed: with five stars, 3
// lights three and 6 changes nothing.
void ShowStars(StarRow& row, int count) {
    if (count > std::ssize(row.stars)) return;
    row.SetLit(count);
}

// The alert

void PoliceWantedAlertView::OnDataShown(const PoliceWantedAlertViewData& data) {
    Audio::PlayOneShot(InterfaceSounds::Notification);
    drifterName->SetPlainText(ShownPlayerName(data.drifterProfile.playerName));
    SetProfile(*drifterProfile, data.drifterProfile);
    ShowStars(*selectedStars, data.drifterHitPointData.stars);
    chasingPlayer->SetText(fmt::format("{0} / {1}", data.realChasingPlayer, data.maxRealChasingPlayer));
    // The elapsed time is cleared and the old routine stopped before a new one starts; two
    // routines at once would both add to m_WaitTime and end the alert early.
    m_WaitTime = 0;
    m_AutoHide.Stop();
    m_AutoHide = StartRoutine(AutoHide());
}

Routine PoliceWantedAlertView::AutoHide() {
    // The limit itself still passes the test. With a limit of 5, the values 0 to 5 each wait a
    // second, six in all, and m_WaitTime ends at 6; the report therefore sends the limit and not
    // the counter.
    while (autoHideTimeInSec >= m_WaitTime) {
        co_await Seconds(1);
        ++m_WaitTime;
    }
    ReportPursuit(false, autoHideTimeInSec, "time_out");
    // Copied before Hide so that the call below does not depend on the view data once the alert
    // has closed. It runs last, when this alert is already out of the way of whatever comes next.
    const Action<> next = ViewData() ? ViewData()->executeNextRequest : Action<>();
    Hide(false, false);
    if (next) next();
}

// Called once for each way an alert can end: accepted, rejected or timed out. Without view data
// the stars and the officers are reported as 0.
void PoliceWantedAlertView::ReportPursuit(bool isAccepted, int responseTime, std::string rejectReason) {
    const PoliceWantedAlertViewData* data = ViewData();
    Asset<WantedSystemEventCollection>()->OnUpdatePursuitAnalytics.Raise(
        {.responseTime = responseTime,
         .targetStar = data ? data->drifterHitPointData.stars : 0,
         .activeCops = data ? data->realChasingPlayer : 0,
         .rejectReason = std::move(rejectReason),
         .isAccepted = isAccepted});
}

void PoliceWantedAlertView::AcceptAlert() {
    const PoliceWantedAlertViewData* data = ViewData();
    if (!data) return;
    // Stopped first, or the time-out could report a rejection and close the alert while the server
    // is still deciding.
    m_AutoHide.Stop();
    ReportPursuit(true, m_WaitTime, {});
    // The alert stays until the server answers; an answer that never comes must not leave the spinner up.
    m_Spinner.Hold();
    Asset<WantedSystemEventCollection>()->OnPoliceAcceptToChaseDrifter.Raise(
        {.drifterActorId = data->drifterActorId,
         .drifterWantedStars = data->drifterHitPointData.stars,
         .responseCallback = {this, &PoliceWantedAlertView::OnChaseAnswer}});
}

// Only a refusal goes on to the next request; after an acceptance this method returns without
// running it. The alert may have closed before the answer came, hence the check before Hide.
void PoliceWantedAlertView::OnChaseAnswer(bool isAccepted) {
    m_Spinner.Release();
    const Action<> next = ViewData() ? ViewData()->executeNextRequest : Action<>();
    if (IsOpen()) Hide(false, false);
    if (isAccepted) return GlobalUI()->ShowToastMessageView("Chase Request Accepted");
    GlobalUI()->ShowToastMessageView("Max Police Joined", MessageType::Error);
    if (next) next();
}

void PoliceWantedAlertView::RejectAlert() {
    m_AutoHide.Stop();
    // Reported before Hide, because OnViewHiding sets m_WaitTime back to 0.
    ReportPursuit(false, m_WaitTime, "manual_reject");
    const Action<> next = ViewData() ? ViewData()->executeNextRequest : Action<>();
    Hide(false, false);
    if (next) next();
}

void PoliceWantedAlertView::OnViewHiding() {
    m_AutoHide.Stop();
    m_WaitTime = 0;
    m_Spinner.Release();
}

// The chase panel

void DrifterChaseView::OnDataShown(const DrifterChaseViewData& data) {
    m_Data = data;
    wantedPlayerNameText->SetPlainText(ShownPlayerName(data.wantedPlayerName));
    // New data can arrive while the panel is open. The flag makes sure that the listener is added
    // once for each showing; a second one would handle every update twice.
    if (!m_IsInitialized) {
        SetProfile(*drifterProfile, data.drifterProfile);
        Asset<WantedSystemEventCollection>()->OnWantedHealthStatusUpdate.AddListener(
            this, &DrifterChaseView::OnWantedHealthStatusUpdate);
    }
    Fill();
    m_IsInitialized = true;
}

// Redraws what changes during a chase. With 3 hits of 12 the bar stands at 0.25 and the text reads
// "3 / 12"; when no hits are required the bar stays empty, which avoids a division by zero.
void DrifterChaseView::Fill() {
    ShowStars(*selectedStars, m_Data.wantedStars);
    const int required = m_Data.requiredTotalPoliceHits;
    wantedSlider->SetFillAmount(required > 0 ? float(m_Data.currentTotalPoliceHits) / float(required) : 0);
    starsCountText->SetText(fmt::format("{0} / {1}", m_Data.currentTotalPoliceHits, required));
}

void DrifterChaseView::OnWantedHealthStatusUpdate(const WantedHealthStatusUpdateArgs& update) {
    // An update that asks for hiding is left alone here, and the panel keeps its last figures.
    if (update.isHideView) return;
    m_Data.drifterProfile = update.drifterProfile;
    m_Data.wantedStars = update.drifterWantedStars;
    m_Data.wantedPlayerName = update.drifterProfile.playerName;
    m_Data.currentTotalPoliceHits = update.currentTotalPoliceHits;
    m_Data.requiredTotalPoliceHits = update.requiredTotalPoliceHits;
    Fill();
}

void DrifterChaseView::OnViewHiding() {
    // Reads the flag and clears it in one step: the listener is removed only if it was added, and
    // the next showing adds it again.
    if (std::exchange(m_IsInitialized, false))
        Asset<WantedSystemEventCollection>()->OnWantedHealthStatusUpdate.RemoveListeners(this);
}

// The window to claim a frozen drifter

void DrifterCapturedView::OnViewCreate() {
    // Added when the view is created and not at each showing, so the event also arrives while the
    // view is closed.
    Asset<WantedSystemEventCollection>()->OnPoliceChaseEnded.AddListener(this, &DrifterCapturedView::OnChaseEnded);
}

void DrifterCapturedView::OnChaseEnded(const PoliceChaseEndedArgs& end) {
    // The view hears of the end of every chase, so it acts only when it is open and the drifter is
    // the one on offer.
    if (!IsOpen() || end.drifterActorId != m_DrifterActorId) return;
    Hide(false, false);
    if (const char* refusal = RefusalOf(end.answer)) GlobalUI()->ShowToastMessageView(refusal);
}

void DrifterCapturedView::OnDataShown(const DrifterCapturedViewData& data) {
    const Asset<CareerData> career;
    if (career->GetActiveCareerType() != CareerType::Police) return Hide(false, false);

    drifterName->SetPlainText(ShownPlayerName(data.drifterProfile.playerName));
    SetProfile(*drifterProfile, data.drifterProfile);
    m_ArrestWindowSeconds = data.arrestWindowSeconds;
    // A negative round trip counts as 0, and the result never falls below 0. A window of 10
    // seconds with a round trip of 0.4 leaves 9.6 to offer, shown as 10; a window of 0.3 with the
    // same trip leaves nothing, and the view closes further down.
    m_OfferSeconds = std::max(0.0, data.arrestWindowSeconds - double(std::max(data.roundTripSeconds, 0.0f)));
    timerSlider->SetFillAmount(0);
    timerText->SetText(LocalizedDynamic("Drifter Captured Time", int(std::ceil(m_OfferSeconds))));
    m_DrifterActorId = data.wantedActorId;
    // Cleared at each showing, since a flag left from a paid arrest would ask for payment for a
    // free one.
    m_IsThruCurrency = false;

    // The bust allowance says whether this arrest is free or paid for; without one the server alone decides.
    abilityCount->Object().SetActive(false);
    priceToPay->SetActive(false);
    if (const auto* bust = career->GetCareerAbility<PoliceWantedBustAbility>()) {
        // With a bust left the arrest costs nothing, and the officer sees the count, such as "2 /
        // 3". With none left, the price takes its place.
        if (bust->Held() >= 1) {
            abilityCount->SetText(fmt::format("{0} / {1}", bust->Held(), bust->GetMaxAllowedStops()));
            abilityCount->Object().SetActive(true);
        } else {
            const std::string& currencyId = bust->GameAbilityData().currencyId;
            const int amount = bust->GameAbilityData().currencyAmount;
            const CurrencyType paidIn = currencyId == Constant::CoinItemId ? CurrencyType::Coin : CurrencyType::Key;
            if (currencyId == Constant::KeyItemId || currencyId == Constant::CoinItemId) {
                priceIcon->SetSprite(currencyIcons[paidIn]);
                priceText->SetText(std::to_string(amount));
                m_IsThruCurrency = true;
            }
            // An officer who cannot pay is told so and gets no offer, since the view closes before
            // the countdown starts.
            if (!Asset<CurrencyScriptableData>()->HasEnoughCurrency(paidIn, amount)) {
                GlobalUI()->ShowToastMessageView("Not Enough Currency Stop Drifter", MessageType::Error);
                return Hide(false, false);
            }
            priceToPay->SetActive(true);
        }
    }
    m_Window.Stop();
    if (m_OfferSeconds <= 0) return Hide(false, false);
    m_Window = StartRoutine(ArrestWindow());
}

Routine DrifterCapturedView::ArrestWindow() {
    // The server holds the frozen drifter for real seconds; game time falls behind them in a long frame, and a
    // window counted in it would still offer an arrest that the server no longer takes. The link's round trip is
    // spent of it before the screen can offer anything and after a tap.
    const double window = m_OfferSeconds;
    const double endsAt = Time::UnscaledNow() + window;
    // The time left is worked out anew from the fixed end, so a long frame shortens the count
    // instead of stretching the window. With a window of 8 seconds and 6 left, the text shows 6
    // and the bar stands at 0.25.
    for (double left = window; left > 0; left = endsAt - Time::UnscaledNow()) {
        // Rounded up, so that the text shows 1 until the time is really over.
        timerText->SetText(LocalizedDynamic("Drifter Captured Time", int(std::ceil(left))));
        timerSlider->SetFillAmount(float((window - left) / window));
        co_await NextFrame();
    }
    Hide(false, false);
}

void DrifterCapturedView::OnAcceptBusted() {
    m_Window.Stop();
    Asset<WantedSystemEventCollection>()->OnAcceptBustDrifterByPolice.Raise(
        {.drifterActorId = m_DrifterActorId,
         .deductCurrency = m_IsThruCurrency,
         .responseCallback = {GlobalUI(), [](BustAnswer answer) {
                                  if (const char* refusal = RefusalOf(answer))
                                      GlobalUI()->ShowToastMessageView(refusal);
                              }}});
    Hide(false, false);
}

void DrifterCapturedView::OnRejectBusted() {
    m_Window.Stop();
    // The server is told at once, so the refusal does not have to wait for the window to run out.
    Asset<WantedSystemEventCollection>()->OnRejectBustDrifterByPolice.Raise(m_DrifterActorId);
    Hide(false, false);
}

void DrifterCapturedView::OnViewHiding() {
    m_Window.Stop();
}

// The summary of a catch

void PoliceCaughtDrifterRewardItem::InitializeItem(const InventoryItem& item, bool isXp, int xpAmount) {
    // For experience the item is not read at all, so the caller may pass an empty one.
    if (isXp) {
        rewardAmount->SetText(fmt::format("X {0}", xpAmount));
        rewardNameText->SetText(Localized("Xp"));
        rewardIcon->SetSprite(xpSprite);
    } else {
        // An item without an amount shows the "X " alone.
        rewardAmount->SetText(item.Amount ? fmt::format("X {0}", *item.Amount) : std::string("X "));
        const std::optional<CurrencyType> currency = CurrencyTypeOf(item.Id);
        const CatalogItem& entry = Asset<BackendCatalogItemsData>()->GetCatalogItemById(item.Id);
        std::string title = CatalogTitle(entry.Title, Localization::LanguageCode());
        // Without a title in the player's language the first alternate id stands in; if there is
        // none either, the name stays empty.
        if (title.empty() && !entry.AlternateIds.empty()) title = entry.AlternateIds.front().Value;
        rewardNameText->SetText(title);
        rewardIcon->SetSprite(currency ? CurrencyIcon(*currency) : Kit::IconSprite("inventory_2"));
    }
    rewardIcon->Object().SetActive(true);
    // Also brings back a row that an earlier, shorter summary had switched off.
    Object().SetActive(true);
}

void PoliceCaughtDrifterView::OnDataShown(const PoliceCaughtDrifterViewData& data) {
    Audio::PlayOneShot(InterfaceSounds::Success);
    title->SetText(Localized(CatchTitleOf(data.end)));
    outcomeIcon->SetIcon(CatchIconOf(data.end));
    policeName->SetPlainText(ShownPlayerName(data.policeProfile.playerName));
    drifterName->SetPlainText(ShownPlayerName(data.drifterProfile.playerName));
    SetProfile(*policeBaseProfileModel, data.policeProfile);
    SetProfile(*drifterBaseProfileModel, data.drifterProfile);
    policeCareerBadge->SetBadgeItem(data.policeProfile.extraPayload.playerTagData);
    drifterCareerBadge->SetBadgeItem(data.drifterProfile.extraPayload.playerTagData);
    ShowStars(*selectedStars, data.starsAtTimeOfCompletion);

    // Experience takes a row of its own after the rewards, and only from 1 upwards: two rewards
    // and 50 experience make three rows, the last at index 2.
    const size_t rows = data.gainedRewards.size() + (data.updatedXp >= 1 ? 1 : 0);
    while (m_RewardItems.size() < rows) m_RewardItems.push_back(Copy(*rewardItem, Placement(rewardItem->Parent())));
    // Copies are kept and never removed, so the loop covers all of them and not only the rows
    // needed now. After a summary of three rows, one with a single reward fills the first and
    // hides the other two.
    for (size_t index = 0; index < m_RewardItems.size(); ++index) {
        SceneObject& row = *m_RewardItems[index];
        if (index >= rows) {
            row.SetActive(false);
            continue;
        }
        auto& item = *row.GetComponent<PoliceCaughtDrifterRewardItem>();
        if (index < data.gainedRewards.size()) {
            item.InitializeItem(data.gainedRewards[index], false, 0);
        } else {
            item.InitializeItem({}, true, data.updatedXp);
        }
    }
}

void PoliceCaughtDrifterView::OnBack() {
    Hide(false, false);
}

}  // namespace NORV::Velkor
