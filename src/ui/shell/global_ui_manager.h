#pragma once

// The layer above every scene. Features talk to the player through it:
//
//     GlobalUI()->ShowToastMessageView("Saved", MessageType::Information);
//     Asset(Events::Processing)->Raise(true);     // the spinner

#include "ui/data/message_data.h"
#include "ui/framework/views/velkor_ui_manager.h"

namespace NORV {
struct BackendError;
}

namespace NORV::Velkor {

struct ShowMaintenanceMessageArgs;
class VelkorBaseView;

class GlobalUIManager final : public VelkorUIManager {
public:
    GlobalUIManager() : VelkorUIManager(ViewLayer::Global) {}

    int maxViewStackLimit = 10;

    /// These show their texts as they stand.
    void ShowMessageView(MessageContent content);
    void ShowMessageView(MessageType type, std::string title, std::string message);
    void ShowMessageView(PromptType prompt, MessageType type, std::string title, std::string message,
                         Action<> positiveAction, Action<> negativeAction = {}, Action<> neutralAction = {});

    /// These take string keys; a text that is no key shows as itself.
    void ShowToastMessageView(std::string_view message, MessageType type = MessageType::Information);
    void ShowComingSoonToast(int offset = 0);
    /// Its button opens the store on that tab, as coming from that view.
    void ShowNotEnoughCurrencyPopup(std::string_view title, std::string_view description, TypeId viewType,
                                    int tabIndex);
    /// Coins are earned by drifting, not sold: this says so, and its button leaves `from` for play (or, for a player
    /// without a career, for the careers).
    void ShowNotEnoughCoinsPopup(Ref<VelkorBaseView> from);

    /// Opens the daily-login calendar on the garage's layer when a reward waits to be claimed. Either way the look is
    /// then made, and `HasCheckedForLoginRewards` answers true until the game ends.
    void CheckForLoginRewards();
    bool HasCheckedForLoginRewards() const { return m_CheckForAvailableLoginRewards; }

    /// The spinner requests that have not been released.
    int ProcessingCount() const { return m_ShowProcessingCount; }

protected:
    void OnManagerCreate() override;
    void AddListeners() override;
    void Initialize() override;

private:
    void OnProfileNotFound();
    void OnGameStateChanged(GameState state);
    void OnBackendLoginError(const BackendError& error);
    void OnProcessing(bool isRequested);
    void OnGameGraphicsChanges();
    void OnRequestATTAuthorization(Action<> proceed);
    void OnMaintenance(const ShowMaintenanceMessageArgs& args);
    void OnForceUpdate();
    void OnDisconnectedFromGame(const ShowDisconnectedFromGameMessageArgs& args);
    Routine ShowDisconnectedAfterResult(ShowDisconnectedFromGameMessageArgs args);
    void OnShowRateUs(const ShowRateUsReviewArgs& args);
    Routine AskForReviewWhenQuiet(ShowRateUsReviewArgs args);
    void OnHangoutNotAllowed(const std::string& message);
    void OnPlayResumedElsewhere();
    void OnServerOutOfSpace();
    void OnRankChanged(int level, bool isRankUp);
    void ShowLoginView();
    /// Until the toast has been made, a request to show it takes the place of the one before: those after the first
    /// wait here, and are shown in turn once it has been.
    void ShowToast(ToastMessageViewData toast);
    Routine ShowToastsOnceMade();

    /// The login screen is due as soon as the garage's layer exists.
    bool m_EnableLoginView = false;
    int m_ShowProcessingCount = 0;
    bool m_CheckForAvailableLoginRewards = false;
    /// The unscaled time until which a full server has been told of, so that the saves it refuses one after another
    /// bring one toast.
    double m_OutOfSpaceToldUntil = -1;
    static constexpr double OutOfSpaceToastSeconds = 10;
    RoutineHandle m_RateUsQuestion;
    std::vector<ToastMessageViewData> m_ToastsBeforeMade;
};

}  // namespace NORV::Velkor
