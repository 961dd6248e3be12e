/*
 * Reports tracking consent as settled once the ad consent is done. A routine started at creation
 * polls the player config for that, while the answers of a prompt come in through the two App
 * methods. Each way of settling it ends in the same step, which sets the config flag and raises
 * the event.
 */
#include "services/permissions/att_permission_manager.h"

#include "core/data/player_config.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "services/data/consent_events.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {

bool ATTPermissionManager::IsTrackingPermissionShown() {
    return Preferences::GetInt(TrackingShownPreference) == 1;
}

void ATTPermissionManager::SetIsTrackingPermissionShown(bool isShown) {
    Preferences::SetInt(TrackingShownPreference, isShown ? 1 : 0);
}

void ATTPermissionManager::OnManagerCreate() {
    m_TrackingAuthorized = Asset(Events::TrackingAuthorized);
    // Cleared before the routine starts, so that a flag left set does not pass for this start's
    // answer.
    m_PlayerConfig->Value().isATTDone = false;
    StartTask(this, SettleAfterConsent());
}

Routine ATTPermissionManager::SettleAfterConsent() {
    while (!m_PlayerConfig->Value().isConsentDone) co_await Seconds(ConsentPollSeconds);
    // One more pause follows the consent: given at 0.25 seconds, it is seen at about 0.3 and
    // tracking is settled at about 0.4.
    co_await Seconds(ConsentPollSeconds);
    SetTrackingDone(true);
}

void ATTPermissionManager::SetTrackingDone(bool isAuthorized) {
    // Set before the event, so that a listener reading the config already finds tracking done.
    m_PlayerConfig->Value().isATTDone = true;
    m_TrackingAuthorized->Raise(isAuthorized);
}

void ATTPermissionManager::AppRequestTrackingAuthStatus(const std::string& canShow) {
    Log::Info("ATT Status : " + canShow);
    if (canShow == "true") {
        // Nothing is settled yet on this path; that is left to `AppRequestTrackingCallback`.
        m_RequestTracking->Raise({this, [] { SetIsTrackingPermissionShown(true); }});
        return;
    }
    SetIsTrackingPermissionShown(true);
    SetTrackingDone(true);
}

void ATTPermissionManager::AppRequestTrackingCallback(const std::string& status) {
    SetIsTrackingPermissionShown(true);
    SetTrackingDone(status == "true");
    Log::Info("App Request callback");
    Log::Info(status == "true" ? "App Requesting Allowed" : "App Requesting Denied");
}

}  // namespace NORV::Velkor
