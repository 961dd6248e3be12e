/*
 * Lets a test act as a client and look at what reached it. A TestClient drives a
 * NetworkClientController through operator-> and the call accessors, while its two listeners take
 * the callbacks. A callback copies its record into Heard, filed by type, and the test fetches it
 * with Next, which runs frames until one is there. Next takes the record away, so asking twice
 * waits for two. Puppet sits on a networked object instead and notes the calls and the state that
 * come in through its view.
 */
#pragma once

// A headless realtime client that notes everything it hears.

#include <gmock/gmock.h>

#include <any>
#include <deque>
#include <ranges>
#include <source_location>
#include <typeindex>
#include <vector>

#include "realtime/client/in_game_calls.h"
#include "realtime/client/match_making_calls.h"
#include "realtime/client/service_calls.h"
#include "support/frames.h"

namespace NORV::RealtimeMultiplayer {

/// Runs frames in real time. Throws when the condition does not come true.
void Await(const std::function<bool()>& condition, std::source_location caller = std::source_location::current());

/// The observer of the template "Puppet". It streams its object's x, the precision at which it wrote and its tail.
class Puppet : public NorvNetworkViewObserver {
public:
    void SerializeView(DataStreamWriter& writer, NetworkPrecision level) override;
    void DeSerializeView(DataStreamReader& reader, NetworkPrecision level) override;
    void OnViewEnabledOnNetwork() override { ++timesEnabled; }
    void OnViewDisabledOnNetwork() override { ++timesDisabled; }

    // A caller passes the text alone, as in RPC("Say", target, "7"); the sender comes with the
    // call. From actor 3 that leaves "7 from 3" in heard.
    void Say(const std::string& text, RpcSenderInfo sender) {
        heard.push_back(fmt::format("{} from {}", text, sender.senderActorId));
    }
    void Note(const std::string& text) { heard.push_back(text); }
    /// A call with no arguments.
    void Ask(RpcSenderInfo sender) { heard.push_back(fmt::format("asked by {}", sender.senderActorId)); }
    /// An invitation to a challenge of that type, which the game accepts by itself when it says so.
    void Challenged(int32_t type, bool atOnce, RpcSenderInfo sender) {
        // Type 3 with atOnce from actor 2 gives "challenged to 3 at once by 2"; without atOnce it
        // is "challenged to 3 by 2".
        heard.push_back(fmt::format("challenged to {}{} by {}", type, atOnce ? " at once" : "", sender.senderActorId));
    }
    NorvNetworkView& View() const { return *GetNorvNetworkView(); }

    /// Bytes that close what it writes, as a car's challenge values close the car's.
    std::string tail;
    /// Bytes that close what it writes at the highest precision alone, which its nearest watchers get.
    std::string nearTail;
    // Grows on a copy as snapshots come in and stays empty on the owner, so a test can wait for
    // its size to rise to know that more snapshots were read.
    std::vector<float> xs;
    // On a copy this follows its distance ring up to a cap: views_test expects 0 in ring 0, 3 in
    // ring 3 and still 3 in ring 4.
    NetworkPrecision precision{};
    // A copy's first appearance does not count: views_test expects one here and one in
    // timesDisabled after a copy went out of range and came back.
    int timesEnabled = 0;
    int timesDisabled = 0;
    std::vector<std::string> heard;
};

/// Keeps records by type until the test asks for them.
class Heard : public Owner {
public:
    template <class Record>
    Record Next(std::source_location caller = std::source_location::current()) {
        // Asking for a type not heard yet makes its empty queue here. The reference stays good
        // while Await runs frames, because a std::map does not move its elements when callbacks
        // add other types.
        std::deque<std::any>& records = m_Records[typeid(Record)];
        // The caller's place is handed on, so that Await gets the line of the test and not this
        // one.
        Await([&] { return !records.empty(); }, caller);
        // The copy has to be made before pop_front, which destroys the stored record. The cast
        // fits because Keep files a record under its own type.
        const auto record = std::any_cast<Record>(records.front());
        records.pop_front();
        return record;
    }
    // Counts what still waits: a record that Next returned is no longer in it. It does not run
    // frames, so a test that expects zero must first give the record time to come.
    template <class Record>
    size_t Count() {
        return m_Records[typeid(Record)].size();
    }
    /// Whether the last `Earlier` came before the last `Later`, both of them heard.
    template <class Earlier, class Later>
    bool HeardBefore() const {
        // Searches from the newest entry back, so a smaller reverse iterator means heard later.
        // With A, B, A heard, the last A is at 0 and the last B at 1: B came before A, and
        // HeardBefore<A, B> is false.
        const auto last = [&](std::type_index type) { return std::ranges::find(m_Order | std::views::reverse, type); };
        const auto earlier = last(typeid(Earlier)), later = last(typeid(Later));
        return earlier != m_Order.rend() && later != m_Order.rend() && later < earlier;
    }

protected:
    // The type goes into m_Order before the record is moved away. Next does not remove it there,
    // so HeardBefore still sees records that a test has already taken.
    void Keep(std::any record) {
        m_Order.push_back(record.type());
        m_Records[record.type()].push_back(std::move(record));
    }

private:
    std::map<std::type_index, std::deque<std::any>> m_Records;
    /// Of everything heard.
    std::vector<std::type_index> m_Order;
};

// The record's name is qualified because some callbacks are called the same as their record, such
// as OnWantedCompleted; inside the class the bare name would find the method.
#define KEEP(Method, Record)                                          \
    void Method(const RealtimeMultiplayer::Record& record) override { \
        Keep(record);                                                 \
    }

// The overrides are private and so are reached through IMatchingCallbacks, while Next and Count
// stay open to the test. The text that comes with OnListGamePlayersResponse is dropped and the
// players alone are kept.
class LobbyListener : public Heard, public IMatchingCallbacks {
    KEEP(OnGetGameResponseRpc, GetGameResponseRpc)
    KEEP(OnGetGameResponseFailedRpc, GetGameResponseFailedRpc)
    KEEP(OnEditGameResponseRpc, EditGameResponseRpc)
    KEEP(OnUpdateGameExpiryResponseRpc, UpdateGameExpiryResponseRpc)
    KEEP(OnDeleteGameResponse, DeleteGameRpcResponse)
    KEEP(GetGamePropertiesResponse, GamePropertiesResponseRpc)
    KEEP(OnKickPlayerFromGameResponse, KickPlayerFromGameResponseRpc)
    KEEP(OnBanPlayerInGameResponseRpc, BanPlayerInGameResponseRpc)
    KEEP(OnUnBanPlayerInGameResponseRpc, UnBanPlayerInGameResponseRpc)
    KEEP(OnJoinGameFailedResponse, JoinGameFailedResponseRpc)
    KEEP(OnCreateOrJoinGameResponse, CreateOrJoinGameResponseRpc)
    KEEP(OnCreateGameFailedResponse, CreateGameFailedResponseRpc)
    KEEP(OnListGamePlayersAdvancedResponse, ListGamePlayersAdvancedResponse)
    KEEP(OnListGameRoomsResponse, ListGameRoomsResponse)
    KEEP(OnStartGameResponse, StartGameResponseRpc)
    KEEP(OnStartGameFailedResponse, StartGameFailedResponseRpc)
    void OnListGamePlayersResponse(const std::string&, const ListedPlayers& players) override { Keep(players); }
};

// Has its own queues, apart from the lobby's. Some records, such as BanPlayerInGameResponseRpc,
// can come to either listener, so a test must wait on the one whose calls it made, and HeardBefore
// cannot compare across the two.
class GameListener : public Heard,
                     public IInGameCallBacks,
                     public IWantedSystemCalls,
                     public IPrisonCallbacks,
                     public ITimerCallbacks {
    KEEP(OnGamePropertiesResponse, CurrentGamePropertiesResponseRpc)
    KEEP(OnBanPlayerInGameResponseRpc, BanPlayerInGameResponseRpc)
    KEEP(OnGamePropertiesChanged, GamePropertiesChangedBroadcastRpc)
    KEEP(OnKickPlayerFromGameResponse, KickPlayerFromGameResponseRpc)
    KEEP(OnServerShutdownNotificationResponse, ServerShutdownNotificationRpc)
    KEEP(OnChallengeModeStartNotification, ChallengeStartNotificationRpc)
    KEEP(OnUpdateAllocatedSlotsRpc, UpdateAllocatedSlotsRpc)
    KEEP(OnChallengeResult, CompleteChallengeRpc)
    KEEP(OnPoliceAcceptedToChasePlayerResponse, PoliceAcceptedToChasePlayerResponse)
    KEEP(OnDrifterWantedLevelChanged, OnDrifterWantedLevelChanged)
    KEEP(OnDrifterHitPointResponse, DrifterHitPointResponse)
    KEEP(OnAllWantedPlayerDataResponse, AllWantedPlayerDataResponse)
    KEEP(OnWantedCompleted, OnWantedCompleted)
    KEEP(OnRequestForChaseWantedPlayer, RequestForChaseWantedPlayer)
    KEEP(OnUpdateDecayStateResponse, UpdateDecayStateRequest)
    KEEP(OnRequestArrestFrozenWantedPlayer, RequestArrestFrozenWantedPlayer)
    KEEP(OnFreezeWantedPlayerRequest, FreezeWantedPlayerRequest)
    KEEP(OnWantedChaseStatusUpdate, WantedChaseStatusUpdate)
    KEEP(OnOccupyPrisonCellResponse, OccupyPrisonCellResponse)
    KEEP(OnFreePrisonCellResponse, FreePrisonCellResponse)
    KEEP(OnPrisonOccupyStatusResponse, PrisonOccupyStatusResponse)
    KEEP(OnServerTimerStarted, OnTimerStartedResponseRpc)
    KEEP(OnServerTimerStopped, OnTimerStoppedResponseRpc)
    KEEP(OnLicenseRecord, LicenseRecordRpc)
};

#undef KEEP

class TestClient : public Owner, public IConnectionCallbacks {
public:
    TestClient();

    NetworkClientController* operator->() const { return m_Controller.Get(); }
    bool IsIn(ClientState state) const { return m_Controller->GetClientState() == state; }
    uint8_t ActorId() const { return m_Controller->LocalPlayer().actorId; }
    // Returns the client's own data by reference, so a test can also write to it, as views_test
    // does when it places playerViewCameraPosition.
    NetworkDataHelper& Registry() const { return m_Controller->GetNetworkDataHelper(); }

    // This and the accessors below dereference what the controller returns, so the controller must
    // hold that group of calls by then.
    MatchMakingCalls& Lobby() const { return *m_Controller->GetNetworkCalls<MatchMakingCalls>(); }
    InGameCalls& Game() const { return *m_Controller->GetNetworkCalls<InGameCalls>(); }
    WantedSystemCalls& Wanted() const { return *m_Controller->GetNetworkCalls<WantedSystemCalls>(); }
    InGamePrisonCalls& Prison() const { return *m_Controller->GetNetworkCalls<InGamePrisonCalls>(); }
    InGameServerTimerCalls& Timers() const { return *m_Controller->GetNetworkCalls<InGameServerTimerCalls>(); }
    SpeedCameraNetworkControllerData& Cameras() const { return *m_Controller->GetSpeedCameraNetworkControllerData(); }

    Ref<Puppet> Spawn(Vector3 position = {}) const;
    /// The same, as the player's car.
    Ref<Puppet> SpawnCar(Vector3 position = {}) const;
    /// Waits for this client's copy.
    Ref<Puppet> CopyOf(const Ref<Puppet>& original) const;

    LobbyListener lobby;
    GameListener game;
    std::vector<int> states;
    /// Each with the cause that the controller held at that moment.
    std::vector<std::pair<DisconnectReason, std::string>> disconnections;

private:
    void OnDisconnected(DisconnectReason reason) override;

    // Declared after the listeners, so this reference is released before they are destroyed.
    Ref<NetworkClientController> m_Controller;
};

}  // namespace NORV::RealtimeMultiplayer
