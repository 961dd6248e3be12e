#pragma once

// What the master server, the game servers and the rooms share: a client's connection, and a group of them.

#include <chrono>
#include <functional>

#include "local_services/realtime/realtime_rules.h"
#include "platform/base/elapsed_time.h"
#include "platform/net/datagram_host.h"
#include "realtime/data/client_state.h"
#include "realtime/data/connection_records.h"
#include "realtime/data/server_codes.h"
#include "realtime/rpc/frame.h"

namespace NORV::LocalServices {

namespace Rt = RealtimeMultiplayer;
namespace ServerCode = Rt::ServerCode;

using RealTime = std::chrono::steady_clock::time_point;
RealTime RealTimeAfter(double seconds);

/// The way to the clients.
class Link {
public:
    virtual ~Link() = default;

    virtual void Send(PeerId peer, std::string_view bytes, Delivery delivery) = 0;
    virtual void Close(PeerId peer, Rt::DisconnectReason reason) = 0;
    /// The peer's approval: it no longer counts among its address's connections that have not signed in. False when
    /// its address holds its share of signed-in connections already, not counting those in `replacing`.
    virtual bool SetSignedIn(PeerId peer, std::span<const PeerId> replacing) { return true; }
};

/// How a chase ended, for the back-end to settle: the player ids are the back-end's.
struct ChaseOutcome {
    std::string drifterId;
    /// A `ChaseEnd`.
    uint8_t reason = 0;
    uint8_t stars = 0;
    /// The officers who earned the busted reward, each once.
    std::vector<std::string> rewardedPoliceIds;
    /// Those of them whose games, sent off or gone, hear no end to claim it by: the back-end grants theirs at once.
    std::vector<std::string> absentPoliceIds;
};

/// A drifter whom an officer locked in a cell, for the back-end to sentence: the ids are the back-end's.
struct Jailing {
    std::string policeId;
    std::string drifterId;
    /// What the drifter's own game said it showed that officer in the stop, as the server kept it: no licence at all
    /// is no real one. The drift points are no more than drifting could have made since the drifter came into the game.
    bool isRealIdShown = false;
    int riskPoints = 0;
};

struct ServerContext {
    /// Seconds since the start, on the steady clock; clients see it as the server's clock.
    double Seconds() const { return (now - started).TotalSeconds(); }
    uint32_t Timestamp() const { return (now - started).Ticks() / TimeSpan::TicksPerMillisecond; }
    /// Reads both clocks, for the message or tick about to be handled.
    void ReadClocks() {
        utcNow = Clock::UtcNow();
        now = started + (Clock::Elapsed() - startedElapsed);
    }
    /// How far the wall clock is ahead of the game's (behind, when negative): what the wall clock was set by since the
    /// start. A moment of the game's clock is the date `now + ClockAhead()` on the wall clock.
    TimeSpan ClockAhead() const { return utcNow - now; }

    Link& link;
    RealtimeRules rules;
    DateTime started = Clock::UtcNow();
    TimeSpan startedElapsed = Clock::Elapsed();
    /// The game's own clock, constant while one message or tick is handled: the wall clock's time at the start, moved
    /// on by the steady clock since. Every wait of the running games, from a moment the server saw to one it will see
    /// (stars and their calm, the arrest window, alerts, stop timers, races, kept rooms, tries, and a game's lifetime
    /// and bans while it is loaded), is measured on it, so that a wall clock set a year ahead or back neither ends nor
    /// stretches any of them. What the back-end tells or is told as a date is on the wall clock, `utcNow`; what the
    /// game store keeps is turned into a date by `ClockAhead`.
    DateTime now = started;
    /// The wall clock, constant while one message or tick is handled.
    DateTime utcNow = started;
    /// Called as each chase ends; may be empty.
    std::function<void(const ChaseOutcome&)> recordChase;
    /// Called when an officer locks a drifter in a cell; may be empty.
    std::function<void(const Jailing&)> recordJailing;
    /// Spends one bribe that the drifter paid on the back-end and has not spent, if there is one; may be empty.
    std::function<bool(const std::string& drifterId)> takeBribe;
    /// Whether the back-end holds a sentence that the drifter has still to serve; without it, no drifter takes a cell
    /// for itself.
    std::function<bool(const std::string& drifterId)> isServingSentence;
    /// Until when the back-end holds the drifter sentenced, or arrested or penalised and not yet served: a chase of
    /// his until then would pay nobody. Nothing when he is free; may be empty.
    std::function<std::optional<DateTime>(const std::string& drifterId)> heldUntil;
    /// Called once for each challenge that ends with a winner whom the server can vouch for; may be empty.
    std::function<void(const std::string& winnerId, const std::string& loserId, uint8_t challengeType)>
        recordChallengeWin;
    /// Counts a challenge's start for both participants, if each may still play one of that type today, and says
    /// whether it did; without it, no challenge starts.
    std::function<bool(const std::string& challengerId, const std::string& challengedId, uint8_t challengeType)>
        countChallengePlay;
    /// Called as a player enters a game (true) and leaves it (false), with its back-end id; may be empty.
    std::function<void(const std::string& playerId, const std::string& gameId, bool isIn)> recordWhereabouts;
    /// Called as a player leaves a game, with his back-end id and when he joined it: the server saw his game at play
    /// all that time; may be empty.
    std::function<void(const std::string& playerId, DateTime joined, DateTime left)> recordPlay;
    /// Called when the server sees a player do a career activity that the back-end pays or charges, with the
    /// player's back-end id, the activity's name and, for a charge that only the other side may book, that side's
    /// back-end id, and the other player of the stop in which it was done, by whose pace it pays; may be empty.
    std::function<void(const std::string& playerId, const std::string& activity, const std::string& witnessId,
                       const std::string& partnerId)>
        recordActivity;
};

/// A client has sent what no client of ours would. It ends that connection and nothing else.
class ProtocolViolation : public std::runtime_error {
public:
    ProtocolViolation() : std::runtime_error("A malformed message") {}
};

/// A player as the back-end knows them: what a client may not claim for itself.
struct PlayerRecord {
    std::string playerId;
    std::string displayName;
    /// A name of `CareerType`: "None", "Police" or "Drifter".
    std::string careerType = "None";
    /// In that career.
    int careerRank = 0;
    /// The JSON of the public profile (level, ranks, worn looks) as the back-end keeps it; empty when unknown.
    std::string tagData;
    /// The whole address of the player's picture, as the back-end keeps it; empty when it has none.
    std::string avatarUrl;
    /// The top speed of the fastest car that the player holds, with the best engine of its kind that he holds and its
    /// nitro, or the car that a new player is given when he holds none; 0 when the back-end names no car.
    double carMetresPerSecond = 0;
};

class Connection {
public:
    Connection(const ServerContext& context, PeerId peer, std::string address)
        : address(std::move(address)), m_Context(context), m_Peer(peer) {}
    Connection(const Connection&) = delete;

    template <class Record>
    void Send(const Record& record) const {
        SendBytes(Rt::FrameOf(record, m_Context.Timestamp()));
    }
    void SendFrame(Rt::FrameKind kind, std::string_view body = {}) const;
    void SendBytes(std::string_view frame, Delivery delivery = Delivery::Reliable) const;
    /// Sends the connection data, and then the approval.
    void Approve(const Rt::InitialConnectionDataRpc& data);
    bool IsApproved() const { return m_IsApproved; }
    /// Counts it among its address's signed-in connections: false when the address holds its share already, not
    /// counting the connections in `replacing`, which are to close once this one is taken.
    bool HoldsPlace(std::span<const PeerId> replacing) { return m_Context.link.SetSignedIn(m_Peer, replacing); }

    // After these it hears nothing more. It leaves its game or room when the present message or tick is done.
    void Refuse(std::string_view cause);
    void Close(Rt::DisconnectReason reason);
    void MarkClosed() { m_IsClosed = true; }
    bool IsClosed() const { return m_IsClosed; }
    /// Sent off by its game, before it is refused: the game's owner or a leader removed the player, or the game closed.
    /// The player did not leave, so his going wins, pays or charges nobody anything that leaving would; but what the
    /// server saw before stands, and a frozen drifter's going settles as a leave. `by` is the back-end's id of whoever
    /// sent him off: the remover, or the owner of a game that closed; empty for nobody's game.
    void MarkRemoved(std::string_view by) {
        m_IsRemoved = true;
        m_RemovedBy = by;
    }
    bool IsRemoved() const { return m_IsRemoved; }
    const std::string& RemovedBy() const { return m_RemovedBy; }

    /// Verified, once it is approved.
    std::string_view PlayerId() const { return player.playerId.View(); }
    /// Takes id, name, career and rank from the back-end's record, whatever the client claims.
    void Admit(PlayerRecord record);
    /// Keeps the client's properties, but for the career, rank, profile and picture of its record. False, changing
    /// nothing, when they do not fit together with those of the record.
    [[nodiscard]] bool SetProperties(const Rt::FixedList512Bytes& packed);
    /// By the back-end's record.
    bool IsPolice() const { return m_Record.careerType == "Police"; }
    bool IsDrifter() const { return m_Record.careerType == "Drifter"; }
    const PlayerRecord& Record() const { return m_Record; }
    /// How fast the player's own car goes, by the back-end's record: the fastest car's when the record names none.
    double CarMetresPerSecond() const;

    const std::string address;
    Rt::NetworkPlayerData player;
    /// In its game or room.
    uint8_t actorId = 0;
    /// When it came into its game or room, on the steady clock: how long it has stayed is what passed, whatever the
    /// server's clock was set to meanwhile (a clock set a year ahead or back makes no stay of a year).
    TimeSpan joinedElapsed;
    TimeSpan InGameFor() const { return Clock::Elapsed() - joinedElapsed; }

private:
    const ServerContext& m_Context;
    PeerId m_Peer;
    bool m_IsApproved = false;
    bool m_IsClosed = false;
    bool m_IsRemoved = false;
    std::string m_RemovedBy;
    PlayerRecord m_Record;
};

/// The players of one game or room, in the order in which they came.
class Roster {
public:
    explicit Roster(const ServerContext& context) : m_Context(context) {}

    /// Gives it an actor id. Ids go round, so that none is used again soon.
    void Add(Connection& connection);
    void Remove(const Connection& connection) { std::erase(m_Members, &connection); }

    /// Null when absent.
    Connection* Find(uint8_t actorId) const;
    Connection* Find(std::string_view playerId) const;
    /// Whoever has been here longest; null when it is empty.
    Connection* Master() const { return m_Members.empty() ? nullptr : m_Members.front(); }
    int Count() const { return m_Members.size(); }
    auto begin() const { return m_Members.begin(); }
    auto end() const { return m_Members.end(); }

    template <class Record>
    void Broadcast(const Record& record) const {
        const std::string frame = Rt::FrameOf(record, m_Context.Timestamp());
        for (const Connection* member : m_Members) member->SendBytes(frame);
    }
    /// If that actor is here.
    void SendTo(uint8_t actorId, const auto& record) const {
        if (const Connection* member = Find(actorId)) member->Send(record);
    }

private:
    const ServerContext& m_Context;
    std::vector<Connection*> m_Members;
    uint8_t m_LastActorId = 0;
};

/// If the frame is a record that one of the handlers takes, calls that one and returns true.
template <class Service, class... Records>
bool Route(Service& service, Connection& from, const Rt::Frame& frame,
           void (Service::*... handlers)(Connection&, const Records&)) {
    const auto offer = [&]<class Record>(void (Service::*handle)(Connection&, const Record&)) {
        if (frame.recordId != Rt::TypeOfRecord<Record>().id) return false;
        const std::optional<Record> record = Rt::Decode<Record>(frame.body);
        if (!record) throw ProtocolViolation();
        (service.*handle)(from, *record);
        return true;
    };
    return (offer(handlers) || ...);
}

}  // namespace NORV::LocalServices
