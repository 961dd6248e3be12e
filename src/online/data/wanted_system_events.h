#pragma once

// How the wanted chase talks to the screens and to the audio.

#include <optional>
#include <string>
#include <vector>

#include "backend/data/player_tag_data.h"
#include "core/data/event_channel.h"
#include "platform/backend_client/items.h"
#include "realtime/data/hit_point_data.h"

namespace NORV::Velkor {

struct DrifterWantedLevelChangedEventArgs {
    int lastWantedStars = 0;
    int currentWantedStars = 0;
    int currentHitPoints = 0;
    /// At which the next star is reached.
    int maxHitPoints = 0;
};

struct DrifterDecayStateChangeEventArgs {
    bool isDecaying = false;
    bool isFastDecaying = false;
    /// Seconds in all, and seconds gone.
    uint16_t decayDuration = 0;
    uint16_t decayAmount = 0;
    uint8_t currentStar = 0;
};

struct PoliceAlertTriggeredEventArgs {
    std::optional<OnlineUserModel> drifterProfile;
    uint8_t drifterActorId = 0;
    RealtimeMultiplayer::HitPointData drifterHitPointData;
    uint8_t chasingRealPlayers = 0;
    uint8_t maxChasingRealPlayers = 0;
};

struct PoliceAcceptToChaseDrifterEventArgs {
    uint8_t drifterActorId = 0;
    uint8_t drifterWantedStars = 0;
    /// Whether the server accepted the chase.
    Action<bool> responseCallback;
};

struct MostGlobalWantedNotificationEventArgs {
    std::string playerName;
    uint8_t wantedStars = 0;
};

struct WantedPlayer {
    uint8_t actorId = 0;
    OnlineUserModel profile;
    RealtimeMultiplayer::HitPointData hitPointData;
};

struct GetWantedPlayerDataEventArgs {
    /// Null on failure.
    Action<const std::vector<WantedPlayer>*> responseCallback;
};

struct ShowDrifterBustedArgs {
    OnlineUserModel policeProfile, drifterProfile;
    RealtimeMultiplayer::HitPointData drifterHitPointData;
};

struct ShowDrifterBustedNotificationArgs {
    std::string drifterName;
    uint8_t starsAtTimeOfCompletion = 0;
};

/// What the server made of an officer's arrest of a frozen drifter, as it ended the chase.
enum class BustAnswer : uint8_t {
    Made,
    /// Another chaser's arrest came first.
    TakenByAnother,
    /// The server's window closed before the arrest came, and it let the drifter go.
    TimeUp,
    /// The drifter left the game.
    DrifterLeft,
};

struct ShowPoliceCaughtDrifterArgs {
    OnlineUserModel policeProfile, drifterProfile;
    uint8_t starsAtTimeOfCompletion = 0;
    std::vector<InventoryItem> gainedRewards;
    /// The experience gained.
    int updatedXp = 0;
    /// How the chase ended for this officer: his arrest, another's, a window that lapsed, or a drifter who left.
    BustAnswer end = BustAnswer::Made;
};

struct DrifterCapturedByPoliceArgs {
    OnlineUserModel drifterProfile;
    uint8_t wantedActorId = 0;
    /// Seconds that the server holds the frozen drifter for the officer, from the freeze.
    uint8_t acceptTimeWindow = 0;
    /// Seconds of the window that the link takes: the notice comes half of it after the freeze, and a tap reaches the
    /// server half of it after it is made.
    float roundTripSeconds = 0;
};

struct AcceptBustDrifterByPoliceArgs {
    uint8_t drifterActorId = 0;
    bool deductCurrency = false;
    Action<BustAnswer> responseCallback;
};

/// The chase of an officer ended, and what that end would have told his arrest.
struct PoliceChaseEndedArgs {
    uint8_t drifterActorId = 0;
    BustAnswer answer = BustAnswer::TimeUp;
};

struct DrifterEscapeFromPoliceArgs {
    std::string drifterName;
};

struct WantedHealthStatusUpdateArgs {
    uint8_t drifterActorId = 0;
    OnlineUserModel drifterProfile;
    uint8_t drifterWantedStars = 0;
    uint8_t requiredTotalPoliceHits = 0;
    uint8_t currentTotalPoliceHits = 0;
    bool isHideView = false;
};

struct OnWantedPlayerChasingArgs {
    uint8_t drifterActorId = 0;
    uint8_t chasingAgentCount = 0;
    uint8_t chasingRealPoliceCount = 0;
};

struct UpdatePursuitAnalyticsArgs {
    /// In seconds.
    int responseTime = 0;
    int targetStar = 0;
    int activeCops = 0;
    /// "manual_reject", "time_out" or empty.
    std::string rejectReason;
    bool isAccepted = false;
};

class WantedSystemEventCollection : public ScriptableEventCollection {
public:
    Event<DrifterWantedLevelChangedEventArgs> OnDrifterWantedLevelChanged{"OnDrifterWantedLevelChanged"};
    Event<PoliceAlertTriggeredEventArgs> OnPoliceAlertTriggered{"OnPoliceAlertTriggered"};
    Event<PoliceAcceptToChaseDrifterEventArgs> OnPoliceAcceptToChaseDrifter{"OnPoliceAcceptToChaseDrifter"};
    Event<MostGlobalWantedNotificationEventArgs> OnMostGlobalWantedNotification{"OnMostGlobalWantedNotification"};
    Event<GetWantedPlayerDataEventArgs> OnGetWantedPlayerDataRequest{"OnGetWantedPlayerDataRequest"};
    Event<ShowDrifterBustedArgs> OnShowDrifterBustedView{"OnShowDrifterBustedView"};
    Event<> OnShowPoliceHitToDrifterEffect{"OnShowPoliceHitToDrifterEffect"};
    /// Asks the wanted chase for the hit points of a `gainHitPoints` key, for what the world itself saw the drifter do.
    Event<std::string> GainDrifterHitPoints{"GainDrifterHitPoints"};
    Event<> OnShowCannotExitCarNotification{"OnShowCannotExitCarNotification"};
    Event<ShowDrifterBustedNotificationArgs> OnShowDrifterBustedNotification{"OnShowDrifterBustedNotification"};
    /// With the drifter's actor id.
    Event<uint8_t> OnRemoveDrifterAlertFromPolice{"OnRemoveDrifterAlertFromPolice"};
    Event<ShowPoliceCaughtDrifterArgs> OnShowPoliceCaughtDrifterView{"OnShowPoliceCaughtDrifterView"};
    Event<> OnWantedPlayersUpdated{"OnWantedPlayersUpdated"};
    Event<DrifterCapturedByPoliceArgs> OnDrifterCapturedByPolice{"OnDrifterCapturedByPolice"};
    Event<AcceptBustDrifterByPoliceArgs> OnAcceptBustDrifterByPolice{"OnAcceptBustDrifterByPolice"};
    /// The local officer lets the frozen drifter go, with its actor id.
    Event<uint8_t> OnRejectBustDrifterByPolice{"OnRejectBustDrifterByPolice"};
    Event<> OnWantedDrifterBusted{"OnWantedDrifterBusted"};
    /// The local drifter, frozen for an arrest that nobody made, has his car back.
    Event<> OnWantedDrifterReleased{"OnWantedDrifterReleased"};
    /// The chase of the local officer is over, whether or not he was offered the arrest.
    Event<PoliceChaseEndedArgs> OnPoliceChaseEnded{"OnPoliceChaseEnded"};
    Event<DrifterDecayStateChangeEventArgs> OnDrifterDecayStateChange{"OnDrifterDecayStateChange"};
    Event<> OnStartPoliceChaseSound{"OnStartPoliceChaseSound"};
    Event<> OnStopPoliceChaseSound{"OnStopPoliceChaseSound"};
    Event<> OnStartSoundDecayingSoundForPolice{"OnStartSoundDecayingSoundForPolice"};
    Event<DrifterEscapeFromPoliceArgs> OnDrifterEscapeFromPolice{"OnDrifterEscapeFromPolice"};
    Event<> InvolvedDrifterArrestedOrEscapedByPolice{"InvolvedDrifterArrestedOrEscapedByPolice"};
    Event<WantedHealthStatusUpdateArgs> OnWantedHealthStatusUpdate{"OnWantedHealthStatusUpdate"};
    /// With the points just claimed.
    Event<int> OnShowWrecking{"OnShowWrecking"};
    Event<OnWantedPlayerChasingArgs> OnWantedPlayerChasing{"OnWantedPlayerChasing"};
    Event<UpdatePursuitAnalyticsArgs> OnUpdatePursuitAnalytics{"OnUpdatePursuitAnalytics"};
    Event<> ShowHideOutMessage{"ShowHideOutMessage"};
};

}  // namespace NORV::Velkor
