#pragma once

// The screens of the wanted chase and the traffic stop, for those who show them, with the records they are handed.
// All belong to ViewLayer::Gameplay; the gameplay manager opens them from the events of the chase and the careers.

#include <optional>
#include <string>
#include <vector>

#include "backend/data/player_tag_data.h"
#include "gameplay/career/data/career_progression.h"
#include "online/data/wanted_system_events.h"
#include "platform/backend_client/items.h"
#include "platform/base/delegate.h"
#include "realtime/data/hit_point_data.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

class VelkorUIManager;

// The police's screens.
class PoliceWantedAlertView;
class DrifterChaseView;
class DrifterCapturedView;
class PoliceLicenseView;
class PoliceCaughtDrifterView;

// The drifter's screens, and two notices that everybody sees.
class RunFromPoliceView;
class DrifterHitDataView;
class DrifterWantedRankUpView;
class DrifterLicenseView;
class PoliceArrestView;
class DrifterBustedView;
class BustedNotificationView;
class DrifterEscapeNotificationView;

// The list of wanted drifters, and its announcement.
class MostWantedPlayersView;
class MostWantedNotificationView;

struct PoliceWantedAlertViewData : ViewDataContext {
    OnlineUserModel drifterProfile;
    uint8_t drifterActorId = 0;
    uint8_t realChasingPlayer = 0;
    uint8_t maxRealChasingPlayer = 0;
    /// Shows the next alert that waits.
    Action<> executeNextRequest;
    RealtimeMultiplayer::HitPointData drifterHitPointData;
};

struct DrifterChaseViewData : ViewDataContext {
    OnlineUserModel drifterProfile;
    std::string wantedPlayerName;
    uint8_t wantedStars = 0;
    uint8_t requiredTotalPoliceHits = 0;
    uint8_t currentTotalPoliceHits = 0;
};

struct DrifterCapturedViewData : ViewDataContext {
    OnlineUserModel drifterProfile;
    /// Seconds in which the officer may claim the arrest, as the server holds the drifter from its freeze.
    uint8_t arrestWindowSeconds = 0;
    uint8_t wantedActorId = 0;
    /// Seconds of the window that the link to the server takes; the screen offers the arrest only while a tap can
    /// still reach the server within its window.
    float roundTripSeconds = 0;
};

struct PoliceLicenseViewData : ViewDataContext {
    LicenseIdData licenseIdData;
    /// Whether to arrest, and whether the arrest is paid for.
    Action<bool, bool> onCheckIDResponse;
};

struct PoliceCaughtDrifterViewData : ViewDataContext {
    OnlineUserModel policeProfile, drifterProfile;
    uint8_t starsAtTimeOfCompletion = 0;
    std::vector<InventoryItem> gainedRewards;
    int updatedXp = 0;
    /// How the chase ended for the officer, which the summary's title says.
    BustAnswer end = BustAnswer::Made;
};

struct DrifterHitDataViewData : ViewDataContext {
    int currentHitPoints = 0;
    int totalHitPoints = 0;
};

struct DrifterWantedRankUpViewData : ViewDataContext {
    int lastWantedStars = 0;
    int currentWantedStars = 0;
    int currentHitPoints = 0;
    /// At which the next star is reached.
    int maxHitPoints = 0;
    Action<> onViewHide;
};

struct DrifterLicenseViewData : ViewDataContext {
    /// True when the real licence is shown.
    Action<bool> onShowIDResponse;
};

struct DrifterBustedViewData : ViewDataContext {
    OnlineUserModel policeProfile, drifterProfile;
    RealtimeMultiplayer::HitPointData drifterHitPointData;
};

struct BustedNotificationViewData : ViewDataContext {
    std::string bustedPlayerName;
    uint8_t starsAtTimeOfBusted = 0;
    Action<> onHideView;
};

struct DrifterEscapeNotificationViewData : ViewDataContext {
    /// The drifter who got away.
    std::string bustedPlayerName;
    Action<> onHideView;
};

struct MostWantedNotificationViewData : ViewDataContext {
    std::string wantedPlayerName;
    uint8_t wantedStars = 0;
    Action<> executeNextRequest;
};

void RegisterChaseViews();
/// Lets the gameplay manager open these screens from the events of the chase and of the player's career.
void ListenForChaseScreens(VelkorUIManager& manager);

}  // namespace NORV::Velkor
