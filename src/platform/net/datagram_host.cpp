#include "platform/net/datagram_host.h"

#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/base/log.h"

namespace NORV {
namespace {

constexpr size_t ChannelCount = 2;
/// Room for the acknowledgements of a message to thousands of peers. The system may grant less.
constexpr int SocketBufferBytes = 4 << 20;
/// One service call reads only so many datagrams; a flood must not hold up the caller for ever either.
constexpr int MostServiceRounds = 32;
constexpr std::chrono::milliseconds LongestLinger(100);
/// How often the peers are looked over for silence, and so how late past its setting a silent peer may be dropped.
constexpr std::chrono::milliseconds SilenceCheckInterval(100);
/// How soon a host whose list of what may give its place to a new handshake has run out lists it again.
constexpr std::chrono::milliseconds LongestListingGap(10);
/// A gap between two polls longer than this is the host's own stall, not the peers' silence, and is not counted.
constexpr std::chrono::seconds LongestPollGap(1);
/// While it has messages that it read earlier to hand out, the library neither sends nor reads. A caller that spends
/// long on each, as a server does that passes each on to thousands, would leave every peer unanswered and unheard for
/// the whole run, long enough for either side to drop the other as silent; so at least this often it still does both.
constexpr std::chrono::milliseconds LongestDeafness(20);
/// The longest that the library waits before it sends a reliable message again, unless a round trip takes longer. It
/// doubles the wait at each loss without end, and every later message of the channel waits in line behind the lost one:
/// on a lossy link a message lost four or five times in a row went out again only 8 or 16 s later, holding up
/// everything after it for longer than a player waits; and the library gives up a connection at the first try that
/// comes its time-out after the message was first sent, so that two losses after a blackout of 3 s ended it.
constexpr enet_uint32 LongestResendMilliseconds = 500;
/// What a host reads while it hands out a backlog is held in its own queue, up to this much; beyond it, it only sends
/// until the caller has caught up, and the peers' resends wait in the socket and on the wire.
constexpr size_t MostHeldBytes = 64 << 20;

using Steady = std::chrono::steady_clock;

PeerId IdOf(const ENetPeer* peer) {
    return reinterpret_cast<uintptr_t>(peer->data);
}

bool IsReadable(int socket) {
    pollfd request{socket, POLLIN};
    return poll(&request, 1, 0) > 0;
}

/// The datagram's header: the connection's place on the receiving host, with flags. Nothing for one too short.
std::optional<enet_uint16> HeaderOf(const enet_uint8* data, size_t length) {
    if (length < sizeof(enet_uint16)) return std::nullopt;
    enet_uint16 header;
    std::memcpy(&header, data, sizeof header);
    return ntohs(header);
}

size_t PlaceOf(enet_uint16 header) {
    return header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
}

/// Whether the datagram asks for a new connection: a connect command to no peer yet.
bool IsConnectionRequest(const enet_uint8* data, size_t length) {
    const std::optional<enet_uint16> read = HeaderOf(data, length);
    if (!read || PlaceOf(*read) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return false;
    const enet_uint16 header = *read;
    // Compressed datagrams are not taken, and a connection request is the first command of its datagram.
    if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return false;
    const size_t commandAt = header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2;
    return length > commandAt && (data[commandAt] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

/// The connection that a connection request asks for, as the library keeps it: nothing for one too short to be read.
std::optional<enet_uint32> ConnectIdOf(const enet_uint8* data, size_t length) {
    const size_t commandAt = *HeaderOf(data, length) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2;
    if (length < commandAt + sizeof(ENetProtocolConnect)) return std::nullopt;
    ENetProtocolConnect command;
    std::memcpy(&command, data + commandAt, sizeof command);
    return command.connectID;
}

/// Whether so few of the places are free that each address is held to its share: an eighth of them or fewer.
bool IsNearlyFull(size_t free, size_t places) {
    return free * 8 <= places;
}

/// A moment as a packet of the library can carry it, and back: 0 is none.
void* AsUserData(Steady::time_point moment) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(moment.time_since_epoch().count()));
}

Steady::time_point MomentOf(const void* userData) {
    return Steady::time_point(Steady::duration(static_cast<Steady::rep>(reinterpret_cast<uintptr_t>(userData))));
}

}  // namespace

struct DatagramHost::State {
    struct Peer {
        ENetPeer* link = nullptr;
        bool isClosing = false;
        /// It asked this host for the connection, and has not signed in yet.
        bool isUnproven = false;
        /// When it was added, for the oldest of those that have not signed in.
        Steady::time_point addedAt;
        /// When it last sent a message, or was added: who is silent longest gives his place first.
        Steady::time_point spokeAt;
        /// When it was last heard from, or added; a stall of the host's own does not count.
        Steady::time_point heardAt;
        /// The link's time of the last acknowledgement from the peer, as last seen; a change is a sign of life.
        enet_uint32 seenReceiveTime = 0;
        /// How long it may stay silent.
        Steady::duration silenceLimit;
    };

    PeerId Add(ENetPeer* link) {
        link->data = reinterpret_cast<void*>(++lastId);
        const Steady::time_point now = Steady::now();
        Peer& peer = peers[lastId] = {.link = link, .addedAt = now, .spokeAt = now, .heardAt = now};
        SetSilenceLimit(peer, settings.timeoutSeconds);
        return lastId;
    }

    static void SetSilenceLimit(Peer& peer, double seconds) {
        peer.silenceLimit = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
        // Its own limit, which would otherwise drop a peer after half the setting, only backs up DropSilentPeers.
        const auto timeout = static_cast<enet_uint32>(seconds * 1000);
        enet_peer_timeout(peer.link, 0, timeout, timeout);
    }

    /// The library checks its own limit only when a resend falls due, and its resends grow ever further apart: a peer
    /// that has gone without a word would stay for twice the setting or more. So silence is timed here, from the
    /// acknowledgements and messages that the peer sends.
    void DropSilentPeers() {
        const Steady::time_point now = Steady::now();
        const Steady::duration gap = now - checkedAt;
        if (gap < SilenceCheckInterval) return;
        checkedAt = now;
        LookOverHandshakes();
        CapResends();
        const Steady::duration stall = gap > LongestPollGap ? gap - SilenceCheckInterval : Steady::duration();
        std::vector<ENetPeer*> silent;
        for (auto& [id, peer] : peers) {
            peer.heardAt += stall;
            const enet_uint32 received = peer.link->lastReceiveTime;
            if (std::exchange(peer.seenReceiveTime, received) != received) peer.heardAt = now;
            if (now - peer.heardAt > peer.silenceLimit) silent.push_back(peer.link);
        }
        if (!silent.empty()) Log::Info("Dropped {0} silent peers", silent.size());
        for (ENetPeer* link : silent) Drop(link, 0);
    }

    /// Counts again the connections of each address that have not signed in, and gives up the handshakes that were
    /// left half done. The library keeps those for up to half a minute, and takes any number from one address: a
    /// stream of bare connection requests would otherwise hold every place of the host.
    void LookOverHandshakes() {
        const Steady::time_point now = Steady::now();
        const auto limit =
            std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(settings.handshakeSeconds));
        unprovenByAddress.clear();
        usedPlaces = 0;
        std::map<std::pair<ENetPeer*, enet_uint32>, Steady::time_point> stillHalfOpen;
        for (ENetPeer* link = host->peers; link < host->peers + host->peerCount; ++link) {
            if (link->state == ENET_PEER_STATE_DISCONNECTED) continue;
            ++usedPlaces;
            if (link->data) {
                const auto peer = peers.find(IdOf(link));
                if (peer != peers.end() && peer->second.isUnproven) ++unprovenByAddress[link->address.host];
                continue;
            }
            // One that a client began and has not finished: this host has not heard of it yet.
            const std::pair key{link, link->connectID};
            const auto began = halfOpen.find(key);
            const Steady::time_point since = began == halfOpen.end() ? now : began->second;
            if (now - since > limit) {
                enet_peer_reset(link);
                continue;
            }
            stillHalfOpen.emplace(key, since);
            ++unprovenByAddress[link->address.host];
        }
        halfOpen = std::move(stillHalfOpen);
    }

    /// Keeps the wait for each reliable message's next try within LongestResendMilliseconds, or two round trips,
    /// and has the library look at the peer's messages when the earliest of them falls due. A connection request, for
    /// which no round trip is known yet, is asked again at that pace too: one made in a blackout would otherwise go out
    /// again 2 and then 4 s apart, and reach the server seconds after the link came back.
    void CapResends() {
        for (ENetPeer* link = host->peers; link < host->peers + host->peerCount; ++link) {
            const bool isAsking = link->state == ENET_PEER_STATE_CONNECTING;
            if ((link->state != ENET_PEER_STATE_CONNECTED && !isAsking) || enet_list_empty(&link->sentReliableCommands))
                continue;
            const enet_uint32 longest =
                isAsking ? LongestResendMilliseconds : std::max(LongestResendMilliseconds, 2 * link->roundTripTime);
            for (ENetListIterator entry = enet_list_begin(&link->sentReliableCommands);
                 entry != enet_list_end(&link->sentReliableCommands); entry = enet_list_next(entry)) {
                auto* command = reinterpret_cast<ENetOutgoingCommand*>(entry);
                command->roundTripTimeout = std::min(command->roundTripTimeout, longest);
            }
            const auto* first = reinterpret_cast<ENetOutgoingCommand*>(enet_list_front(&link->sentReliableCommands));
            const enet_uint32 due = first->sentTime + first->roundTripTimeout;
            if (static_cast<int32_t>(due - link->nextTimeout) < 0) link->nextTimeout = due;
        }
    }

    /// Called by the library for each datagram that comes in: 1 keeps it from the library.
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
        State* state = servicing;
        if (!state) return 0;
        if (!IsConnectionRequest(host->receivedData, host->receivedDataLength)) {
            const std::optional<enet_uint16> header = HeaderOf(host->receivedData, host->receivedDataLength);
            if (header && PlaceOf(*header) < host->peerCount)
                state->heardLinks.push_back(&host->peers[PlaceOf(*header)]);
            return 0;
        }
        return state->AdmitHandshake() ? 0 : 1;
    }

    /// Whether the library may take the connection request that it has just read: one asked again, which it knows
    /// already, always; a new one while there is room, or, once the places are nearly full, while its address holds
    /// fewer than its share of those that have not signed in. When every place is taken, the new one takes that of
    /// one that has not signed in (see DisplaceUnproven).
    bool AdmitHandshake() {
        const ENetAddress& from = host->receivedAddress;
        // Counted until the next look over, when those that came to nothing are counted out. First, and from the
        // places taken as last counted, so that a flood from an address that holds its share costs next to nothing.
        if (IsNearlyFull(host->peerCount - std::min(usedPlaces, host->peerCount), host->peerCount) &&
            unprovenByAddress[from.host] >= settings.maxUnprovenPerAddress) {
            return false;
        }
        const std::optional<enet_uint32> connectId = ConnectIdOf(host->receivedData, host->receivedDataLength);
        if (!connectId) return false;
        size_t free = 0;
        for (ENetPeer* link = host->peers; link < host->peers + host->peerCount; ++link) {
            if (link->state == ENET_PEER_STATE_DISCONNECTED) {
                ++free;
            } else if (link->state != ENET_PEER_STATE_CONNECTING && link->address.host == from.host &&
                       link->address.port == from.port && link->connectID == *connectId) {
                return true;
            }
        }
        usedPlaces = host->peerCount - free;
        if (IsNearlyFull(free, host->peerCount) && unprovenByAddress[from.host] >= settings.maxUnprovenPerAddress) {
            return false;
        }
        if (free == 0 && !DisplaceUnproven(from.host)) return false;
        ++unprovenByAddress[from.host];
        ++usedPlaces;
        return true;
    }

    /// One that may give its place to a new handshake.
    struct Candidate {
        ENetPeer* link;
        /// Of a handshake left half done, the connection that it began; of a connection, its name.
        uint64_t id;
        Steady::time_point since;
    };
    /// Of one kind, by address, the oldest first.
    using Candidates = std::unordered_map<enet_uint32, std::deque<Candidate>>;

    /// Lists again the handshakes left half done and the connections that have not signed in. Each displacement takes
    /// the next of these, so that a flood of new handshakes at a full host costs a look over all the places only once
    /// in a while.
    void ListCandidates() {
        const Steady::time_point now = Steady::now();
        listedAt = now;
        for (Candidates& kind : candidates) kind.clear();
        for (ENetPeer* link = host->peers; link < host->peers + host->peerCount; ++link) {
            if (link->state == ENET_PEER_STATE_DISCONNECTED) continue;
            if (!link->data) {
                const auto began = halfOpen.find({link, link->connectID});
                candidates[0][link->address.host].push_back(
                    {link, link->connectID, began == halfOpen.end() ? now : began->second});
                continue;
            }
            const auto peer = peers.find(IdOf(link));
            if (peer == peers.end() || !peer->second.isUnproven || peer->second.isClosing) continue;
            candidates[1][link->address.host].push_back({link, peer->first, peer->second.addedAt});
        }
        for (Candidates& kind : candidates) {
            for (auto& [address, list] : kind) std::ranges::sort(list, {}, &Candidate::since);
        }
    }

    size_t Unproven(enet_uint32 address) const {
        const auto count = unprovenByAddress.find(address);
        return count == unprovenByAddress.end() ? 0 : count->second;
    }

    /// Whether the candidate is still what it was listed as.
    bool IsStill(const Candidate& candidate, bool isHalfDone) const {
        if (isHalfDone) {
            return candidate.link->state != ENET_PEER_STATE_DISCONNECTED && !candidate.link->data &&
                   candidate.link->connectID == candidate.id;
        }
        const auto peer = peers.find(candidate.id);
        return peer != peers.end() && peer->second.isUnproven && !peer->second.isClosing;
    }

    /// Frees the place of what is least proven, for a new handshake from that address: a handshake left half done, or
    /// else a connection that has not signed in, of the address that holds the most of that kind, the oldest of them.
    /// Only one of an address that holds more of those that have not signed in than the newcomer's does gives its
    /// place, so that many players behind one address who come at once do not push out each other's handshakes, nor a
    /// crowd of addresses the connection of a player who is signing in. False when none does.
    bool DisplaceUnproven(enet_uint32 newcomer) {
        // Listed again after a while, or once those listed have all gone, but not for each of a flood of requests.
        const Steady::duration age = Steady::now() - listedAt;
        const bool isEmpty = std::ranges::all_of(candidates, [](const Candidates& kind) { return kind.empty(); });
        if (age > SilenceCheckInterval || (isEmpty && age > LongestListingGap)) ListCandidates();
        for (size_t kind = 0; kind < candidates.size(); ++kind) {
            if (Displace(candidates[kind], kind == 0, newcomer)) return true;
        }
        return false;
    }

    bool Displace(Candidates& kind, bool isHalfDone, enet_uint32 newcomer) {
        for (;;) {
            auto most = kind.end();
            for (auto entry = kind.begin(); entry != kind.end(); ++entry) {
                if (most == kind.end() || entry->second.size() > most->second.size()) most = entry;
            }
            if (most == kind.end() || Unproven(most->first) <= Unproven(newcomer)) return false;
            const Candidate oldest = most->second.front();
            most->second.pop_front();
            if (most->second.empty()) kind.erase(most);
            if (!IsStill(oldest, isHalfDone)) continue;
            if (size_t& unproven = unprovenByAddress[oldest.link->address.host]; unproven > 0) --unproven;
            if (isHalfDone) {
                halfOpen.erase({oldest.link, oldest.link->connectID});
                enet_peer_reset(oldest.link);
            } else {
                Drop(oldest.link, settings.displacedCloseCode);
            }
            return true;
        }
    }

    static Steady::time_point StampOf(const ENetPacket* packet, Steady::time_point otherwise) {
        return packet && packet->userData ? MomentOf(packet->userData) : otherwise;
    }

    /// Gives each message that the library holds back in order behind an earlier one, which has not come yet, the
    /// moment since when its datagram may have waited, as Take gives one that is handed out at once; otherwise it
    /// would count as come only once the lost one came again. The lost one was sent before any that waited behind it
    /// came, so once it comes, it and each after it count as come when the earliest of those behind it did: the link
    /// delayed them, not their sender. Only the peers heard from in this reading are looked at: the library reads only
    /// once it has handed out all that it read before, so each message is looked at about once; a held one is looked
    /// at from the latest back to the first that has its moment already, and one that came out of order, before it,
    /// may be given a later moment.
    void StampHeldMessages() {
        std::ranges::sort(heardLinks);
        heardLinks.erase(std::ranges::unique(heardLinks).begin(), heardLinks.end());
        void* const now = AsUserData(idleAt);
        for (ENetPeer* link : heardLinks) {
            // A peer that was reset meanwhile has no channels.
            for (ENetChannel* channel = link->channels; channel < link->channels + link->channelCount; ++channel) {
                for (ENetList* list : {&channel->incomingReliableCommands, &channel->incomingUnreliableCommands}) {
                    for (ENetListIterator entry = enet_list_previous(enet_list_end(list)); entry != enet_list_end(list);
                         entry = enet_list_previous(entry)) {
                        ENetPacket* packet = reinterpret_cast<ENetIncomingCommand*>(entry)->packet;
                        if (!packet) continue;
                        if (packet->userData) break;
                        packet->userData = now;
                    }
                }
            }
            std::array<Steady::time_point, ChannelCount> earliest;
            earliest.fill(idleAt);
            ENetList* ready = &link->dispatchedCommands;
            for (ENetListIterator entry = enet_list_previous(enet_list_end(ready)); entry != enet_list_end(ready);
                 entry = enet_list_previous(entry)) {
                auto* command = reinterpret_cast<ENetIncomingCommand*>(entry);
                if (!command->packet || command->command.header.channelID >= ChannelCount) continue;
                Steady::time_point& since = earliest[command->command.header.channelID];
                since = std::min(since, StampOf(command->packet, idleAt));
                command->packet->userData = AsUserData(since);
            }
        }
        heardLinks.clear();
    }

    /// Since when the message may have waited (see StampHeldMessages): never later than the next of its channel that
    /// the library has ready behind it.
    Steady::time_point WaitingSince(const ENetEvent& event) const {
        const Steady::time_point own = StampOf(event.packet, idleAt);
        ENetList& next = event.peer->dispatchedCommands;
        if (enet_list_empty(&next)) return own;
        const auto* following = static_cast<const ENetIncomingCommand*>(enet_list_front(&next));
        if (following->command.header.channelID != event.channelID) return own;
        return std::min(own, StampOf(following->packet, idleAt));
    }

    /// Services the library once, reading what has come, and takes the event that it gives.
    bool Service(int waitMilliseconds) {
        ENetEvent event;
        const bool hasEvent = enet_host_service(host, &event, waitMilliseconds) > 0;
        // First, so that the event's message counts no later than those ready behind it.
        StampHeldMessages();
        if (hasEvent) Take(event);
        return hasEvent;
    }

    /// The library times its resends, and its own limit, from when each reliable message was sent, and checks that
    /// limit before it reads what came in meanwhile: after a stall of this host's own as long as the setting, it would
    /// drop a peer whose acknowledgement waits in the socket. So each message's time moves on by the stall, as if it
    /// had been sent once the host could hear again.
    void ForgiveStall(Steady::duration stall) {
        const auto shift =
            static_cast<enet_uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(stall).count());
        for (ENetPeer* link = host->peers; link < host->peers + host->peerCount; ++link) {
            if (link->state == ENET_PEER_STATE_DISCONNECTED) continue;
            for (ENetListIterator entry = enet_list_begin(&link->sentReliableCommands);
                 entry != enet_list_end(&link->sentReliableCommands); entry = enet_list_next(entry)) {
                reinterpret_cast<ENetOutgoingCommand*>(entry)->sentTime += shift;
            }
            if (link->earliestTimeout != 0) link->earliestTimeout += shift;
        }
    }

    /// Hands on to the queue whatever the library has read, and then lets it send and read until the socket is empty,
    /// so that the peers hear their acknowledgements and what was sent to them, and are heard, however long the backlog
    /// takes. One reading takes in a few hundred datagrams: a crowd's words, pings and acknowledgements of 20 ms are
    /// more, and what is left in the socket would overflow it, so that the peers whose words are lost there drop the
    /// host as silent.
    void ServiceDuringBacklog() {
        ENetEvent event;
        for (int round = 0; round < MostServiceRounds; ++round) {
            while (enet_host_check_events(host, &event) > 0) Take(event);
            if (heldBytes >= MostHeldBytes) {
                enet_host_flush(host);
                break;
            }
            Service(0);
            if (!IsReadable(host->socket)) break;
        }
        servicedAt = Steady::now();
    }

    /// Counts the peer as signed in.
    bool SignIn(Peer& peer) {
        peer.isUnproven = false;
        // At once, so that the next player from that address need not wait for the next look over.
        if (size_t& unproven = unprovenByAddress[peer.link->address.host]; unproven > 0) --unproven;
        return true;
    }

    bool IsBacklogged() const { return !events.empty() || !enet_list_empty(&host->dispatchQueue); }

    void Forget(ENetPeer* link, uint32_t closeCode) {
        if (peers.erase(IdOf(link))) {
            events.push_back({.kind = DatagramEvent::Kind::Disconnected, .peer = IdOf(link), .closeCode = closeCode});
        }
        link->data = nullptr;
    }

    void Drop(ENetPeer* link, uint32_t code) {
        enet_peer_disconnect_now(link, code);
        Forget(link, 0);
    }

    /// What of the queue waits for this peer, to be sent or acknowledged, in bytes: messages that it shares with others
    /// count whole. Not the number of its messages, since a few long ones to a peer that acknowledges nothing would
    /// then weigh less than a burst of short ones to one that is only a round trip behind.
    static size_t HeldBytes(ENetPeer* link) {
        size_t bytes = 0;
        for (ENetList* list : {&link->outgoingCommands, &link->sentReliableCommands, &link->sentUnreliableCommands}) {
            for (ENetListIterator entry = enet_list_begin(list); entry != enet_list_end(list);
                 entry = enet_list_next(entry)) {
                const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(entry);
                if (command->packet) bytes += command->fragmentLength;
            }
        }
        return bytes;
    }

    /// Drops the peer that holds the most of the queue. What it alone held is freed with it.
    void DropSlowestPeer() {
        ENetPeer* slowest = nullptr;
        size_t most = 0;
        for (const auto& [id, peer] : peers) {
            if (const size_t held = HeldBytes(peer.link); !slowest || held > most) {
                slowest = peer.link;
                most = held;
            }
        }
        if (!slowest) return;
        Log::Warning("Dropped the peer that held the most of the queue, {0} bytes of {1}", most, queuedBytes);
        Drop(slowest, 0);
    }

    void Take(const ENetEvent& event) {
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) return Forget(event.peer, event.data);
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            // Its own throttle would otherwise discard Latest messages whenever the round trip wavers.
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_SCALE, 0);
            const bool isIncoming = !event.peer->data;
            const PeerId id = isIncoming ? Add(event.peer) : IdOf(event.peer);
            if (const auto peer = peers.find(id); peer != peers.end()) {
                peer->second.heardAt = Steady::now();
                peer->second.isUnproven = isIncoming;
            }
            return events.push_back({.kind = DatagramEvent::Kind::Connected, .peer = id});
        }
        const auto sender = peers.find(IdOf(event.peer));
        if (sender != peers.end()) sender->second.heardAt = sender->second.spokeAt = Steady::now();
        if (sender != peers.end() && !sender->second.isClosing) {
            events.push_back({.peer = sender->first,
                              .bytes = {event.packet->data, event.packet->data + event.packet->dataLength},
                              .delivery = static_cast<Delivery>(event.channelID),
                              .waitingSince = WaitingSince(event)});
            heldBytes += event.packet->dataLength;
        }
        enet_packet_destroy(event.packet);
    }

    DatagramSettings settings;
    ENetHost* host = nullptr;
    std::unordered_map<PeerId, Peer> peers;
    std::deque<DatagramEvent> events;
    PeerId lastId = 0;
    size_t queuedBytes = 0;
    /// Of the messages in events.
    size_t heldBytes = 0;
    /// When the library last sent and read.
    Steady::time_point servicedAt = Steady::now();
    Steady::time_point checkedAt = Steady::now();
    Steady::time_point polledAt = Steady::now();
    /// When Poll last found the socket read and every event handed out.
    Steady::time_point idleAt = Steady::now();
    /// By IPv4 address, as the library holds it.
    std::unordered_map<enet_uint32, size_t> unprovenByAddress;
    /// Places that are not free, as last counted, with the handshakes taken since.
    size_t usedPlaces = 0;
    /// What may give its place to a new handshake, as last listed: handshakes left half done, then connections that
    /// have not signed in.
    std::array<Candidates, 2> candidates;
    Steady::time_point listedAt;
    /// When each handshake of a client that this host has not heard of yet began, by the place and its connection.
    std::map<std::pair<ENetPeer*, enet_uint32>, Steady::time_point> halfOpen;
    /// The connections that datagrams came for in this reading, for StampHeldMessages; some more than once.
    std::vector<ENetPeer*> heardLinks;

    /// The host whose socket is being read on this thread, for Intercept.
    static thread_local State* servicing;
};

thread_local DatagramHost::State* DatagramHost::State::servicing = nullptr;

DatagramHost::DatagramHost(const DatagramSettings& settings) : m_State(std::make_unique<State>()) {
    m_State->settings = settings;
    ENetAddress address{.port = settings.port};
    const bool listens = !settings.address.empty();
    errno = 0;
    if (!listens || enet_address_set_host(&address, settings.address.c_str()) == 0) {
        m_State->host = enet_host_create(listens ? &address : nullptr, settings.maxPeers, ChannelCount, 0, 0);
    }
    ENetHost* host = m_State->host;
    if (!host) {
        // The system's cause, such as a port taken or no more files for this process, says what to mend.
        const std::string cause = errno != 0 ? fmt::format(" ({})", std::strerror(errno)) : "";
        throw std::runtime_error(
            fmt::format("Cannot use the UDP port {}:{}{}", settings.address, settings.port, cause));
    }
    host->maximumPacketSize = settings.maxMessageBytes;
    host->maximumWaitingData = std::max<size_t>(settings.maxMessageBytes * 2, 1 << 20);
    host->intercept = &State::Intercept;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, SocketBufferBytes);
    fcntl(host->socket, F_SETFD, FD_CLOEXEC);
}

DatagramHost::~DatagramHost() {
    // A peer discards what it has not handed on yet when it hears of the close.
    const auto deadline = std::chrono::steady_clock::now() + LongestLinger;
    while (m_State->queuedBytes > 0 && std::chrono::steady_clock::now() < deadline) Poll(1);
    for (const auto& [id, peer] : m_State->peers) enet_peer_disconnect_now(peer.link, 1);
    enet_host_destroy(m_State->host);
}

uint16_t DatagramHost::Port() const {
    return m_State->host->address.port;
}

namespace {

#if VELKOR_DEBUG_TOOLS
/// Server's port to relay's, for the whole process.
std::mutex routesLock;
std::map<uint16_t, uint16_t> routes;
#endif

uint16_t RoutedPort(uint16_t port) {
#if VELKOR_DEBUG_TOOLS
    const std::lock_guard lock(routesLock);
    if (const auto route = routes.find(port); route != routes.end()) {
        Log::Info("The connection to port {0} goes through the test relay at port {1}", port, route->second);
        return route->second;
    }
#endif
    return port;
}

}  // namespace

void RouteDatagrams(uint16_t serverPort, uint16_t relayPort) {
#if VELKOR_DEBUG_TOOLS
    const std::lock_guard lock(routesLock);
    if (relayPort == 0) {
        routes.erase(serverPort);
    } else {
        routes[serverPort] = relayPort;
    }
#else
    (void)serverPort, (void)relayPort;
    throw std::logic_error("only a development build routes datagrams through a relay");
#endif
}

std::optional<PeerId> DatagramHost::Connect(const std::string& address, uint16_t port) {
    ENetAddress target{.port = RoutedPort(port)};
    if (enet_address_set_host(&target, address.c_str()) != 0) return std::nullopt;
    ENetPeer* link = enet_host_connect(m_State->host, &target, ChannelCount, 0);
    return link ? std::optional(m_State->Add(link)) : std::nullopt;
}

void DatagramHost::Send(PeerId peer, std::string_view bytes, Delivery delivery) {
    Send({&peer, 1}, bytes, delivery);
}

void DatagramHost::Send(std::span<const PeerId> peers, std::string_view bytes, Delivery delivery) {
    State& state = *m_State;
    const auto flags =
        delivery == Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    state.queuedBytes += bytes.size();
    packet->userData = &state;
    packet->freeCallback = [](ENetPacket* sent) {
        static_cast<State*>(sent->userData)->queuedBytes -= sent->dataLength;
    };
    for (const PeerId id : peers) {
        const auto peer = state.peers.find(id);
        if (peer == state.peers.end() || peer->second.isClosing) continue;
        enet_peer_send(peer->second.link, static_cast<enet_uint8>(delivery), packet);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
    if (state.queuedBytes > state.settings.maxQueuedBytes && !state.peers.empty()) state.DropSlowestPeer();
}

void DatagramHost::Close(PeerId id, uint32_t code) {
    const auto peer = m_State->peers.find(id);
    if (peer == m_State->peers.end() || std::exchange(peer->second.isClosing, true)) return;
    std::erase_if(m_State->events, [this, id](const DatagramEvent& event) {
        if (event.peer != id) return false;
        m_State->heldBytes -= event.bytes.size();
        return true;
    });
    ENetPeer* link = peer->second.link;
    link->state == ENET_PEER_STATE_CONNECTED ? enet_peer_disconnect_later(link, code) : m_State->Drop(link, code);
}

std::optional<DatagramEvent> DatagramHost::Poll(int waitMilliseconds) {
    State& state = *m_State;
    const Steady::time_point now = Steady::now();
    if (const Steady::duration gap = now - std::exchange(state.polledAt, now); gap > LongestPollGap) {
        state.ForgiveStall(gap);
    }
    bool isRead = false;
    State::servicing = &state;
    if (state.IsBacklogged() && now - state.servicedAt > LongestDeafness) state.ServiceDuringBacklog();
    for (int round = 0; state.events.empty() && round < MostServiceRounds; ++round) {
        // With nothing read left to hand out, the library sends and reads.
        if (enet_list_empty(&state.host->dispatchQueue)) state.servicedAt = Steady::now();
        if (!state.Service(round == 0 ? waitMilliseconds : 0) && !IsReadable(state.host->socket)) {
            isRead = true;
            break;
        }
    }
    State::servicing = nullptr;
    state.DropSilentPeers();
    if (state.events.empty() && isRead) state.idleAt = Steady::now();
    if (state.events.empty()) return std::nullopt;
    DatagramEvent next = std::move(state.events.front());
    state.events.pop_front();
    state.heldBytes -= next.bytes.size();
    return next;
}

void DatagramHost::SetTimeout(PeerId id, double seconds) {
    if (const auto peer = m_State->peers.find(id); peer != m_State->peers.end()) {
        State::SetSilenceLimit(peer->second, seconds);
    }
}

bool DatagramHost::SetSignedIn(PeerId id, std::span<const PeerId> replacing) {
    State& state = *m_State;
    const auto peer = state.peers.find(id);
    if (peer == state.peers.end()) return false;
    if (!peer->second.isUnproven) return true;
    const enet_uint32 host = peer->second.link->address.host;
    std::unordered_map<enet_uint32, size_t> signedInByAddress;
    size_t signedIn = 0;
    for (const auto& [otherId, other] : state.peers) {
        if (other.isUnproven || other.isClosing || std::ranges::find(replacing, otherId) != replacing.end()) continue;
        ++signedInByAddress[other.link->address.host];
        ++signedIn;
    }
    const size_t places = std::min(state.settings.maxSignedIn, state.settings.maxPeers);
    if (signedIn < places && !IsNearlyFull(places - signedIn, places)) return state.SignIn(peer->second);
    // The addresses that hold a place, and the newcomer's.
    const size_t own = signedInByAddress.contains(host) ? signedInByAddress[host] : 0;
    const size_t addresses = signedInByAddress.size() + (own == 0 ? 1 : 0);
    if (own * addresses >= places) return false;
    if (signedIn < places) return state.SignIn(peer->second);
    const auto most = std::ranges::max_element(signedInByAddress, {}, [](const auto& entry) { return entry.second; });
    // Taking one of two addresses' that would then hold as many the other way round gains nobody anything.
    if (most->second < own + 2) return false;
    const State::Peer* idlest = nullptr;
    PeerId idlestId = 0;
    for (const auto& [otherId, other] : state.peers) {
        if (other.isUnproven || other.isClosing || other.link->address.host != most->first ||
            std::ranges::find(replacing, otherId) != replacing.end()) {
            continue;
        }
        if (!idlest || other.spokeAt < idlest->spokeAt) {
            idlest = &other;
            idlestId = otherId;
        }
    }
    Log::Info("A full host gave the place of {0}, silent longest at its address of {1} places, to {2}",
              AddressOf(idlestId), most->second, AddressOf(id));
    if (!state.settings.displacedFarewell.empty()) Send(idlestId, state.settings.displacedFarewell);
    Close(idlestId, state.settings.displacedCloseCode);
    return state.SignIn(peer->second);
}

void DatagramHost::Flush() {
    enet_host_flush(m_State->host);
}

double DatagramHost::BacklogSeconds() const {
    return std::chrono::duration<double>(Steady::now() - m_State->idleAt).count();
}

int DatagramHost::RoundTripMilliseconds(PeerId id) const {
    const auto peer = m_State->peers.find(id);
    return peer == m_State->peers.end() ? 0 : peer->second.link->roundTripTime;
}

double DatagramHost::SilentSeconds(PeerId id) const {
    const auto peer = m_State->peers.find(id);
    if (peer == m_State->peers.end()) return 0;
    return std::chrono::duration<double>(Steady::now() - peer->second.heardAt).count();
}

std::string DatagramHost::AddressOf(PeerId id) const {
    const auto peer = m_State->peers.find(id);
    char text[64] = {};
    if (peer != m_State->peers.end()) enet_address_get_host_ip(&peer->second.link->address, text, sizeof(text));
    return text;
}

}  // namespace NORV
