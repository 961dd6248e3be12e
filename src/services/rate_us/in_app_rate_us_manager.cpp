/*
 * Decides when to ask for a store rating and opens the review if the player agrees. A return to
 * the garage runs the checks, a pass raises the game's own question, and the answer updates the
 * stored record that the next checks read. The review itself runs as a routine, and its outcome
 * does not change that record.
 */
#include "services/rate_us/in_app_rate_us_manager.h"

#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {

DEFINE_JSON(RateUsUserData, (), (isNativePopupShown, gamePopupShownCount, lastPopupShownDate));

void InAppRateUsManager::OnManagerCreate() {
    if (!Preferences::HasKey(PreferenceKey)) return;
    std::string error;
    if (auto stored = TryFromJson<RateUsUserData>(Preferences::GetString(PreferenceKey), &error)) {
        m_RateUsUserData = std::move(*stored);
    } else {
        // The defaults stay in place, so the player counts as never asked.
        Log::Error("The stored rate-us answers cannot be read: {0}", error);
    }
}

void InAppRateUsManager::OnManagerDestroy() {
    if (m_ListensToTutorial) Asset<TutorialEvents>()->AllTutorialCompleted.RemoveAll(this);
}

void InAppRateUsManager::AddListeners() {
    m_GameStateChange->AddListener(this, &InAppRateUsManager::OnGameStateChange);
}

void InAppRateUsManager::RemoveListeners() {
    m_GameStateChange->RemoveListeners(this);
}

void InAppRateUsManager::Initialize() {
    // A tutorial finished before this run leaves nothing to listen for, and the session flag stays
    // false.
    if (Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted) return;
    Asset<TutorialEvents>()->AllTutorialCompleted.Add(this, &InAppRateUsManager::OnTutorialCompleted);
    m_ListensToTutorial = true;
}

void InAppRateUsManager::OnTutorialCompleted() {
    m_IsTutorialCompletedInThisSession = true;
}

void InAppRateUsManager::OnGameStateChange(GameState state) {
    if (state != GameState::Garage) return;
    // The start of the game is no moment to ask.
    if (!m_GarageInitialized) {
        m_GarageInitialized = true;
        return;
    }
    if (!CanRequestForReview()) return;
    // Nothing is recorded until the answer comes, so a question left unanswered uses up none of
    // the allowed times.
    Asset<ShowRateUsReviewEvent>()->Raise({.rateUsReviewResponse = {this, &InAppRateUsManager::OnRateUsAnswer}});
}

void InAppRateUsManager::OnRateUsAnswer(bool agreed) {
    if (agreed) {
        Log::Info("Rate Us :: Showing native rate us.");
        return ShowNativeRateUs();
    }
    Log::Info("Rate Us :: Rejecting native rate us.");
    RejectedToShowReviewPopup();
}

bool InAppRateUsManager::CanRequestForReview() const {
    // Finishing the tutorial in this run can turn the config flag true as well, so the session
    // flag is needed to tell that case apart.
    if (!Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted || m_IsTutorialCompletedInThisSession)
        return false;
    if (m_RateUsUserData.isNativePopupShown) {
        Log::Info("[InAppRate] :: Already Shown.");
        return false;
    }
    // With a limit of 3, counts of 0, 1 and 2 may still ask; 3 ends it.
    if (m_RateUsUserData.gamePopupShownCount >= maxNumberOfTimeToShowPopup) return false;
    if (IsBlank(m_RateUsUserData.lastPopupShownDate)) {
        Log::Info("[InAppRate] :: First Time Request For Review.");
        return true;
    }
    // Whole local days are compared. With 7 days, an answer on 12/20 blocks the question through
    // 12/26, and it may come again on 12/27.
    const std::optional<DateTime> last = DateTime::ParseExact(m_RateUsUserData.lastPopupShownDate, DatePattern);
    // A date that cannot be read asks again rather than never.
    if (last && last->AddDays(nextPopupShowAfterDays).Date() > LocalToday()) return false;
    Log::Info("[InAppRate] :: Week Changed.");
    return true;
}

void InAppRateUsManager::ShowNativeRateUs() {
    // Checked again, as this method is public and can be called without the question. The check
    // has to come before the update below, which would make it fail.
    if (!CanRequestForReview()) return;
    StartRoutine(RequestReview());
    // Recorded as the routine starts, not when it ends: a review that fails later still counts as
    // shown.
    UpdateRateUsStatus(true);
}

void InAppRateUsManager::RejectedToShowReviewPopup() {
    UpdateRateUsStatus(false);
}

void InAppRateUsManager::UpdateRateUsStatus(bool shown) {
    // Once true it stays true; a later refusal does not take it back.
    if (!m_RateUsUserData.isNativePopupShown) m_RateUsUserData.isNativePopupShown = shown;
    ++m_RateUsUserData.gamePopupShownCount;
    // `CanRequestForReview` reads the date back with the same pattern, so a changed pattern makes
    // stored dates unreadable.
    m_RateUsUserData.lastPopupShownDate = LocalToday().ToString(DatePattern);
    Preferences::SetString(PreferenceKey, ToJson(m_RateUsUserData));
}

DateTime InAppRateUsManager::LocalToday() const {
    return Asset<DateTimeVariable>()->Value().ToLocalTime().Date();
}

Routine InAppRateUsManager::RequestReview() {
    Log::Info("Rate Us :: Android Executing 1.");
    // The review info is kept in a member, so it outlasts the frames the routine waits through
    // before the launch needs it.
    const InAppReview::Operation request = InAppReview::RequestReviewFlow(m_ReviewInfo);
    while (!request.IsDone()) co_await NextFrame();
    Log::Info("Rate Us :: Android Executing 2.");
    if (request.Error() != InAppReview::ReviewErrorCode::NoError) {
        Log::Error("Rate Us :: Android Executing failed: {0}", EnumName(request.Error()));
        co_return;
    }
    Log::Info("Rate Us :: Android Executing 3.");
    const InAppReview::Operation launch =
        InAppReview::LaunchReviewFlow(m_ReviewInfo.value_or(InAppReview::ReviewInfo{}));
    Log::Info("Rate Us :: Android Executing 4.");
    while (!launch.IsDone()) co_await NextFrame();
    // Dropped before the error is looked at, so that a failed launch leaves no used info behind
    // either.
    m_ReviewInfo.reset();
    if (launch.Error() != InAppReview::ReviewErrorCode::NoError) {
        Log::Error("Rate Us :: Android Executing failed: {0}", EnumName(launch.Error()));
        co_return;
    }
    Log::Info("Rate Us :: Android Executing 5.");
}

}  // namespace NORV::Velkor
