#pragma once

#include <optional>

#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "platform/base/json.h"
#include "platform/phone/in_app_review.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

/// The preference "RateUsData".
struct RateUsUserData {
    /// The player agreed once and the review was opened.
    bool isNativePopupShown = false;
    /// Answers to the game's own question, either way.
    int gamePopupShownCount = 0;
    /// The local date of the last answer, as "12/20/2026 00:00:00"; empty before the first.
    std::string lastPopupShownDate;
};
DECLARE_JSON(RateUsUserData);

/// Asks for a store rating when the player comes back from play: never in the run that finished the tutorial, never
/// again once the player agreed, at most three times in all, and a week apart.
class InAppRateUsManager : public VelkorManager {
public:
    static constexpr const char* PreferenceKey = "RateUsData";
    static constexpr const char* DatePattern = "MM/dd/yyyy HH:mm:ss";

    bool CanRequestForReview() const;
    void ShowNativeRateUs();
    void RejectedToShowReviewPopup();
    void UpdateRateUsStatus(bool shown);

    const RateUsUserData& UserData() const { return m_RateUsUserData; }

    int maxNumberOfTimeToShowPopup = 3;
    int nextPopupShowAfterDays = 7;

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void AddListeners() override;
    void RemoveListeners() override;
    void Initialize() override;

private:
    void OnGameStateChange(GameState state);
    void OnTutorialCompleted();
    void OnRateUsAnswer(bool agreed);
    Routine RequestReview();
    DateTime LocalToday() const;

    Asset<GameStateScriptableEvent> m_GameStateChange;
    RateUsUserData m_RateUsUserData;
    bool m_GarageInitialized = false;
    bool m_ListensToTutorial = false;
    bool m_IsTutorialCompletedInThisSession = false;
    std::optional<InAppReview::ReviewInfo> m_ReviewInfo;
};

}  // namespace NORV::Velkor
