#pragma once

#include <string>

#include "core/base/manager.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

class PlayerConfigScriptableData;
class RequestGameATTAuthorizationEvent;

/// Settles tracking consent at start: once the ad consent has been settled, tracking consent is done, and the
/// services that wait for it may start. It also takes the answers of a tracking prompt, on phones that have one.
class ATTPermissionManager : public VelkorManager {
public:
    static constexpr const char* TrackingShownPreference = "IsTrackingPermissionShown";
    /// Between two looks at the ad consent, in seconds.
    static constexpr double ConsentPollSeconds = 0.1;

    static bool IsTrackingPermissionShown();
    static void SetIsTrackingPermissionShown(bool isShown);

    /// This phone has no tracking prompt, so there is nothing to ask.
    void CheckAndRequestTrackingPermission() {}
    /// "true" when the prompt may be shown: the game explains it first.
    void AppRequestTrackingAuthStatus(const std::string& canShow);
    /// The prompt's answer, "true" when tracking is allowed.
    void AppRequestTrackingCallback(const std::string& status);

protected:
    void OnManagerCreate() override;

private:
    Routine SettleAfterConsent();
    void SetTrackingDone(bool isAuthorized);

    Asset<PlayerConfigScriptableData> m_PlayerConfig;
    Asset<BoolScriptableEvent> m_TrackingAuthorized;
    Asset<RequestGameATTAuthorizationEvent> m_RequestTracking;
};

}  // namespace NORV::Velkor
