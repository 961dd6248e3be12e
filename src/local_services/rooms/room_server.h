#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chat_service/data/chat_line_rate.h"
#include "gameplay/career/data/career_type.h"
#include "local_services/rooms/room_filter.h"
#include "platform/base/date_time.h"
#include "platform/base/json.h"
#include "platform/base/password_guesses.h"
#include "platform/net/datagram_host.h"

namespace NORV::LocalServices {

/// How the room service reaches its peers; RoomHost gives it a socket.
class RoomLink {
public:
    virtual ~RoomLink() = default;
    virtual void Send(PeerId peer, std::string_view bytes, Delivery delivery) = 0;
    virtual void Send(std::span<const PeerId> peers, std::string_view bytes, Delivery delivery) {
        for (const PeerId peer : peers) Send(peer, bytes, delivery);
    }
    virtual void Close(PeerId peer, uint32_t code) = 0;
    /// The peer's `Connect` was taken: it no longer counts among its address's connections that have not signed in.
    /// False when its address holds its share of signed-in connections already, not counting those in `replacing`.
    virtual bool SetSignedIn(PeerId peer, std::span<const PeerId> replacing) { return true; }
    /// How long the message being handled now may have waited on this side before it was read, in seconds.
    virtual double BacklogSeconds() const { return 0; }
    /// The IP address that the peer connected from; empty when it is not known.
    virtual std::string AddressOf(PeerId peer) const { return {}; }
};

/// A player as the back-end knows it: what a member may not claim for itself.
struct RoomPlayerRecord {
    std::string displayName;
    /// The JSON of the public profile (level, ranks, worn looks); empty when unknown.
    std::string tagData;
    /// The whole address of the player's picture; empty when it has none.
    std::string avatarUrl;
};

struct RoomServiceSettings {
    /// The regions that a client may name; the first is where a client that names none goes.
    std::vector<std::string> regions{"asia", "eu", "us"};
    /// The most players a room may hold, whatever its creator asks.
    int mostPlayersPerRoom = 20;
    /// How long a member whose connection closed keeps its place, its views and its kept calls. One whose connection
    /// fell silent for `silenceSeconds` leaves at once.
    double playerTtlSeconds = 20;
    /// Connections signed in at once: one more is closed with the code Full, unless it takes a place as
    /// DatagramHost::SetSignedIn says.
    size_t mostConnections = 2048;
    /// How long a connection may stay silent before it is dropped, in real seconds.
    double silenceSeconds = 10;
    /// A connection that has not connected as a player this long after it was made is closed, so that connections
    /// that never do cannot hold the places of those that do; a game sends its `Connect` as soon as it can.
    double signInSeconds = 5;
    /// Each member's kept calls, in number and in bytes (as sent on), beyond which its calls are refused, oldest kept,
    /// so that no member crowds out the others' for those who join later. A game keeps a few calls, of a few hundred
    /// bytes each, on its car.
    size_t mostKeptCallsPerMember = 64;
    size_t mostKeptCallBytesPerMember = 64 * 1024;
    /// The objects of one member at once. A game makes one, its player's.
    size_t mostObjectsPerMember = 16;
    /// The police rank from which a car may go undercover, as the garage offers it: the career's
    /// `minLevelForSecretPolice`.
    int undercoverRank = 0;
    /// The pace of each player's chat lines in each channel and to each player, as on the chat server.
    RateLimit chatLineRate = Chat::LineRate;
    /// The pace of each player's calls that reach the whole room, and apart of his calls to each member: one beyond it
    /// is refused. A game makes a few at its join (its car, its decals) and a few in each challenge.
    RateLimit callRate{.burst = 10, .perSecond = 1};
    /// The pace at which the room hears each player's property changes: beyond it his changes wait, later values
    /// taking the place of earlier ones, and go together when it allows. A game changes them at a join or a rename.
    RateLimit propertyChangeRate{.burst = 10, .perSecond = 1};
    /// The pace at which the room hears each member's view streams: beyond it his updates wait, the latest of each
    /// view taking the place of an earlier one, and go together when it allows. A game streams its car ten times a
    /// second.
    RateLimit streamRate{.burst = 30, .perSecond = 30};
    /// Likewise for the statuses that each player's followers hear: beyond the pace only his latest goes, when it
    /// allows. A game sets one as it comes and as it goes in and out of a game.
    RateLimit statusRate{.burst = 10, .perSecond = 1};
    /// The pace of each player's entries into rooms, by a join or by making one: each reaches every member of the
    /// room, as does his leaving. One beyond it is refused; coming back to his place by its token is not paced.
    RateLimit entryRate{.burst = 10, .perSecond = 1};
    /// The player id that a ticket proves, or nothing. When empty, nobody connects.
    std::function<std::optional<std::string>(const std::string& ticket)> checkTicket;
    /// Owes a challenge's winner its rewards, for a win that the room's own record vouches for; may be empty.
    std::function<void(const std::string& winnerId, const std::string& loserId, uint8_t challengeType)>
        recordChallengeWin;
    /// Counts a challenge's start for both participants, if each may still play one of that type today, and says
    /// whether it did; without it, the service starts no challenge.
    std::function<bool(const std::string& challengerId, const std::string& challengedId, uint8_t challengeType)>
        countChallengePlay;
    /// Whether the back-end has banned the player from chat now; when empty, nobody may chat. It is asked again at
    /// most every few seconds for each connection.
    std::function<bool(const std::string& playerId)> isChatBanned;
    /// What the back-end holds of a player id, or nothing. A member whom it does not know, or all when it is empty,
    /// is shown under its id and without a profile, whatever its identity was sent with.
    std::function<std::optional<RoomPlayerRecord>(const std::string& playerId)> findPlayer;
    /// Hears each player enter a room (true) and leave it (false), by nickname, and the room's region and name; may
    /// be empty.
    std::function<void(const std::string& playerId, const std::string& region, const std::string& room, bool isIn)>
        recordWhereabouts;
    /// Hears each player's stay in each room as he leaves it, by nickname, with when he joined: the service saw his
    /// game at play all that time; may be empty.
    std::function<void(const std::string& playerId, DateTime joined, DateTime left)> recordPlay;
};

/// Regions, lobbies and rooms. It decides everything a client asks: who may join (the password is its own and is
/// shown to nobody), who is master, who may start, kick, keep calls or stream a view. It knows no socket and no
/// thread; call it from one thread only.
class RoomServer {
public:
    RoomServer(RoomLink& link, RoomServiceSettings settings);

    void OnConnected(PeerId peer);
    void OnMessage(PeerId peer, std::string_view bytes);
    /// `isSilent`: the connection was dropped for staying silent, rather than closed by either side.
    void OnDisconnected(PeerId peer, bool isSilent = false);
    /// The shared clock, in seconds. Expires the places of dropped members, decides the challenges whose time is
    /// over and sends the channels' changed counts.
    void Update(double nowSeconds);

    bool HasClients() const { return !m_Clients.empty(); }
    int RoomCount() const { return static_cast<int>(m_Rooms.size()); }
    int PlayersOnline() const;

private:
    struct Client {
        PeerId peer = 0;
        /// Its IP address as limits count it (see AddressKey).
        std::string address;
        /// As a player, by a `Connect` that the service took; until `madeAt` plus the setting's seconds at most.
        bool connected = false;
        double madeAt = 0;
        std::string nickname;
        std::string region;
        /// A player holds one connection of each purpose.
        std::string purpose;
        Json properties = Json::object();
        std::string lobby;
        // Chat: the channels it hears, its presence, and the players whose presence it follows.
        std::set<std::string> channels;
        int status = 0;
        std::string statusMessage;
        bool hasStatusMessage = false;
        /// Its latest status waits for the pace of statuses; and those who follow it were told that it is there.
        bool isStatusUnheard = false, isStatusHeard = false;
        std::set<std::string> friends;
        /// The back-end's record of the player, as last read for his identity, its profile parsed; `isRecordRead`
        /// once it has been. The identity last sent, and as it was written with that record.
        std::optional<RoomPlayerRecord> record;
        Json recordTag;
        bool isRecordRead = false;
        std::string sentIdentity, stampedIdentity;
        /// By the back-end's record, as read at `bansReadAt` (the shared clock's seconds).
        bool isChatBanned = false;
        double bansReadAt = -1e9;
        /// The room's key in m_Rooms, or empty.
        std::string room;
        int actor = 0;
    };
    struct Member {
        int actor = 0;
        std::string nickname;
        Json properties = Json::object();
        /// 0 while it is away.
        PeerId peer = 0;
        double awayUntil = 0;
        /// Proves a rejoin after a drop.
        std::string token;
        /// Changes of its properties that the room has not heard yet, for the pace of its changes.
        Json unheardProperties = Json::object();
        /// The latest update of each of its views that the room has not heard yet, for the pace of its streams.
        std::map<int32_t, std::string> unsentViews;
        /// When he joined, on the steady clock: his stay is as long as it was, whatever the wall clock did meanwhile.
        TimeSpan joined;
    };
    struct KeptObject {
        int viewId = 0;
        Json event;
    };
    struct KeptCall {
        int viewId = 0;
        int sender = 0;
        Json event;
        /// Of the event as sent on.
        size_t bytes = 0;
    };
    /// A challenge between two members, as the service saw it agreed and started.
    struct ChallengeRecord {
        /// The challenger, then the challenged.
        std::array<std::string, 2> participants;
        int type = 0;
        /// Until the master starts it, -1.
        int slotId = -1;
        /// Of the service's clock: when it was agreed, and when its countdown began.
        double agreedAt = 0;
        double startTime = 0;
        /// A participant ended it before anybody was paid. It runs no more, but what the service would still vouch
        /// for of it holds: the other's leaving, a concession, the challenger's word once the time is over.
        bool isCleared = false;
        /// The winner that each participant named, in the order of `participants`; empty until it names one.
        std::array<std::string, 2> claims;
        /// Each participant's report that it reached the target first: its word that it won, until it names a winner.
        std::array<bool, 2> hasReached{};
        /// The master's start found one of the two at its daily play limit: the start is refused to both.
        bool isRefused = false;
    };
    struct Invitation {
        std::string from;
        std::string to;
        int type = 0;
        double at = 0;
    };
    struct Room {
        std::string key;
        std::string name;
        std::string region;
        std::string lobby;
        int maxPlayers = 0;
        bool isOpen = true;
        bool isVisible = true;
        /// As published: "C0" holds the mark, never the password.
        Json properties = Json::object();
        std::vector<std::string> lobbyKeys;
        std::string password;
        /// Wrong passwords wait ever longer, each member's and everyone's together.
        PasswordGuesses passwordGuesses;
        std::vector<Member> members;
        int nextActor = 1;
        int master = 0;
        std::vector<KeptObject> objects;
        std::vector<KeptCall> calls;
        /// Nicknames that a member invited, and by whom, in the order they were invited; they join without the
        /// password.
        std::vector<std::pair<std::string, std::string>> invited;
        /// Invitations to a challenge, agreed challenges and those that the master started, until each is paid or
        /// over. The room's "ChallengeModeData" property is the master's and is never read.
        std::vector<Invitation> invitations;
        std::vector<ChallengeRecord> challenges;
    };

    void Handle(Client& client, const Json& request);
    void OnConnect(Client& client, const Json& request);
    void OnRoomList(Client& client, const Json& request);
    void OnCreate(Client& client, const Json& request);
    void OnJoin(Client& client, const Json& request);
    void OnJoinRandom(Client& client, const Json& request);
    void OnJoinOrCreate(Client& client, const Json& request);
    void OnRejoin(Client& client, const Json& request);
    void OnRoomProperties(Client& client, const Json& request);
    void OnPlayerProperties(Client& client, const Json& request);
    /// Tells the room of the member's changes that it has not heard, if the pace of his changes allows it now.
    void AnnounceProperties(const Room& room, Member& member);
    /// Writes the player's id, and the back-end's name and profile for it, into the identity among these properties,
    /// rewritten from what the strict reader of what clients send takes of it.
    /// The record is read at the connection, and again at most at the pace of property changes: beyond it the one
    /// read last stands, so that a flood of identities no longer holds the service and the back-end's data on reads.
    void StampIdentity(Client& client, Json& properties);
    void ReadRecord(Client& client);
    /// What games show beside the player's chat lines, as the back-end holds it: his name (his id when it holds
    /// none), his picture's address and his profile's JSON (each empty when it holds none).
    struct ChatSender {
        std::string name, avatarUrl, tagData;
    };
    ChatSender ChatSenderOf(Client& client);
    /// A player's career and rank as the back-end's record holds them, and whether they let his car go undercover.
    struct Career {
        Velkor::CareerType type = Velkor::CareerType::None;
        int rank = 0;
        bool mayGoUndercover = false;
    };
    Career CareerOf(Client& client);
    /// The description of a car that its driver's game sends the room (the JSON of its `UserCustomProperties`, first
    /// of the call's arguments), rewritten from what the strict reader of what clients send takes of it, with the
    /// career and rank of the driver's record, undercover only from `undercoverRank` of the police. False for one that
    /// cannot be read, which goes to nobody.
    bool DescribeCar(Client& client, Json& args);
    void OnKick(Client& client, const Json& request);
    void OnInvite(Client& client, const Json& request);
    void OnInstantiate(Client& client, const Json& request);
    void OnDestroy(Client& client, const Json& request);
    void OnCall(Client& client, const Json& request);
    /// Whether the member's call to those it reaches may go now, at the pace of calls.
    bool TakeCall(const Client& client, const Room& room, int target, int targetActor);
    void OnFindFriends(Client& client, const Json& request);
    void OnStream(Client& client, std::string_view bytes);
    /// Sends the room the member's updates that it has not heard, if the pace of his streams allows it now.
    void StreamViews(const Room& room, Member& member);
    void OnSubscribe(Client& client, const Json& request);
    void OnUnsubscribe(Client& client, const Json& request);
    /// Whether the client may hear one more channel, within its player's share and its address's.
    bool MayHear(const Client& client, const std::string& channel) const;
    /// Counts a channel that the client now hears (+1) or no longer hears (-1) for its player and its address.
    void CountHeard(const Client& client, const std::string& channel, int change);
    /// Reads the ban again when the last reading is older than a few seconds.
    bool IsChatBanned(Client& client);
    /// Whether the player's line of that kind to that place (a channel, or a player) may go now, at the pace of lines.
    bool TakeChatLine(const Client& client, std::string_view kind, const std::string& place);
    /// Whether one more private line to that player may go from all the players of the client's address together.
    bool TakeAddressLine(const Client& client, const std::string& to);
    void OnPublish(Client& client, const Json& request);
    /// Whether the channels' lines may be kept for one more channel, after forgetting a channel that nobody hears if
    /// need be.
    bool MakeRoomForChannel();
    void OnPrivateMessage(Client& client, const Json& request);
    void OnSetStatus(Client& client, const Json& request);
    void OnAddFriends(Client& client, const Json& request);
    /// Tells those who follow the player of its presence.
    void AnnounceStatus(const Client& client, bool isGone);
    /// Tells them of the player's latest status, if it waits and the pace of his statuses allows it now.
    void AnnounceLatestStatus(Client& client);
    /// Tells the channel's subscribers how many they are, with the next update of the counts.
    void SendSubscriberCount(const std::string& channel);
    void SendDueSubscriberCounts();

    /// Makes the room, or answers the failure under `failedOp`.
    Room* Create(Client& client, const Json& request, std::string_view failedOp);
    void Enter(Client& client, Room& room);
    /// Removes the member for good: its views and kept calls go with it.
    void Remove(Room& room, int actor, std::string_view cause);
    /// Follows the challenge calls that pass: an invitation, the invited member's agreement to that one, the master's
    /// start of an agreed challenge, a participant's report that it reached the target. Of a challenge so started, the
    /// loser naming the winner, or the challenger naming itself once the time is over, earns the winner its rewards,
    /// once; so does staying when the other player leaves.
    /// Where the two participants' words disagree, or the challenge ended before it could have been raced, nobody is
    /// paid. False for a call that the service refuses: a start beyond a participant's daily play limit.
    bool VouchForChallenge(Room& room, const Member& sender, const std::string& method, const Json& args,
                           int targetActor);
    /// A member whom the master kicked wins nobody anything by his absence.
    void VouchForStayers(Room& room, const std::string& leaver, bool isKicked);
    /// Pays what the record's claims vouch for by now, ends it unpaid where they disagree, or keeps it.
    void Decide(Room& room, size_t index);
    /// Pays the winner and ends the record.
    void Vouch(Room& room, size_t index, std::string winnerId);
    /// Keeps the invitation for the invitee's join, within the member's share and the room's.
    static void Invite(Room& room, const std::string& invitee, const std::string& inviter);
    void SetAway(Room& room, Member& member);
    void ChooseMaster(Room& room);
    void Fail(const Client& client, std::string_view op, int code, std::string_view message);

    Room* RoomOf(const Client& client);
    Member* MemberOf(Room& room, int actor);
    /// Whether the player is in the room on one of its connections now.
    static bool IsPresent(const Room& room, const std::string& nickname);
    /// The room's members, but for a place kept for the joiner's own return.
    static size_t SeatsTakenFor(const Room& room, const std::string& joiner);
    Client* ClientOf(PeerId peer);
    Json Describe(const Member& member) const;
    /// The room's players as lobbies show them, from the members that the service holds.
    static Json PlayerList(const Room& room);
    Json Listing(const Room& room) const;
    void Send(PeerId peer, const Json& event);
    void SendToRoom(const Room& room, const Json& event, int exceptActor = 0);
    double ServerTime() const { return m_Now; }

    RoomLink& m_Link;
    RoomServiceSettings m_Settings;
    std::map<PeerId, Client> m_Clients;
    /// By region and name.
    std::map<std::string, Room> m_Rooms;
    /// The channels that the connections of each player, and of each address, hear together: for each, how many of
    /// those connections hear it.
    using HeardChannels = std::map<std::string, std::map<std::string, int>>;
    HeardChannels m_HeardByPlayer;
    HeardChannels m_HeardByAddress;
    /// A chat line as the service keeps it: its sender's id, what the back-end held for him when he sent it, and the
    /// text.
    struct ChatLine {
        std::string sender;
        ChatSender from;
        std::string message;

        /// The arrays of the event that brings lines to players, one a field, in the order of Fields.
        static constexpr std::array<const char*, 5> Keys{"senders", "names", "messages", "avatars", "tags"};
        std::array<const std::string*, 5> Fields() const {
            return {&sender, &from.name, &message, &from.avatarUrl, &from.tagData};
        }
    };
    /// The event that brings a channel's kept lines from `from` on to a player, one array a field; with none, the
    /// envelope that the lines of one such event share the room of.
    static Json ChannelMessages(const std::string& channel, const std::deque<ChatLine>& kept, size_t from);
    /// The last messages of each chat channel, oldest first.
    std::map<std::string, std::deque<ChatLine>> m_ChannelHistory;
    /// Channels whose count changed since the counts were last sent, and when that was.
    std::set<std::string> m_CountsDue;
    double m_CountsSentAt = 0;
    double m_Now = 0;
    uint64_t m_RoomSerial = 0;
    RateLimits m_ChatLines{m_Settings.chatLineRate, Chat::LongestForgivenDelaySeconds};
    RateLimits m_AddressLines{Chat::AddressLineRate(m_Settings.chatLineRate), Chat::LongestForgivenDelaySeconds};
    RateLimits m_Calls{m_Settings.callRate, Chat::LongestForgivenDelaySeconds};
    RateLimits m_PropertyChanges{m_Settings.propertyChangeRate};
    RateLimits m_IdentityReads{m_Settings.propertyChangeRate};
    RateLimits m_Statuses{m_Settings.statusRate};
    RateLimits m_Streams{m_Settings.streamRate};
    RateLimits m_Entries{m_Settings.entryRate};
};

}  // namespace NORV::LocalServices
