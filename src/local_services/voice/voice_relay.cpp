/*
 * Admits signed-in players to named channels and passes each speaker's audio frames on to the
 * other members, on the caller's thread and clock. OnMessage sends audio straight to Forward and
 * everything else, parsed as JSON, through Handle to one operation. A membership is held twice, as
 * a slot in the client's record and as a member of the channel, so Enter and Leave change both
 * together. The relay's time moves only in Update, which also settles waiting joins, held-back
 * speaking marks, sign-in deadlines and the allowances. Dropping a client erases its record, so a
 * Client reference must not be used after that.
 */
#include "local_services/voice/voice_relay.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "social/data/voice_service.h"
#include "social/data/voice_wire.h"

namespace NORV::LocalServices {
namespace {

namespace Wire = Velkor::VoiceWire;

/// A text field, or empty when it is missing or of another kind.
std::string TextOf(const Json& request, const char* key) {
    const auto found = request.find(key);
    return found != request.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Missing, of another kind and not finite all give the fallback, so the callers' clamps never meet
// a NaN.
float NumberOf(const Json& request, const char* key, float fallback = 0) {
    const auto found = request.find(key);
    if (found == request.end() || !found->is_number()) return fallback;
    const auto value = found->get<double>();
    return std::isfinite(value) ? static_cast<float>(value) : fallback;
}

/// The first of those members that is there but is not of the kind named, or nothing.
const char* WronglyTyped(const Json& request, std::initializer_list<const char*> numbers,
                         std::initializer_list<const char*> bools = {}, std::initializer_list<const char*> texts = {}) {
    // A missing member passes, since the readers have defaults for it; one that is there as null
    // is reported.
    for (const char* key : numbers) {
        if (request.contains(key) && !request[key].is_number()) return key;
    }
    for (const char* key : bools) {
        if (request.contains(key) && !request[key].is_boolean()) return key;
    }
    for (const char* key : texts) {
        if (request.contains(key) && !request[key].is_string()) return key;
    }
    return nullptr;
}

/// A listener's own hearing, kept within what a phone would be set to. The members are of their kinds by then.
Velkor::VoiceChatSettings HearingOf(const Json& request) {
    Velkor::VoiceChatSettings hearing;
    hearing.enable3DVoiceChat = request.value("positional", false);
    // The clamp comes before the cast because a float outside the range of int has no defined
    // conversion: 1e9 becomes 10000 and -5 becomes 0.
    hearing.audibleDistance = static_cast<int>(std::clamp(NumberOf(request, "audibleDistance", 25), 0.0f, 10000.0f));
    hearing.conversationalDistance =
        static_cast<int>(std::clamp(NumberOf(request, "conversationalDistance", 0), 0.0f, 10000.0f));
    hearing.audioFadeIntensityByDistanceAudio = std::clamp(NumberOf(request, "fadeIntensity", 1), 0.0f, 100.0f);
    // The cast drops the fraction after the clamp, so 0 gives model 1, 2.7 gives 2 and 9 gives 3.
    hearing.audioFadeModel = static_cast<int>(std::clamp(NumberOf(request, "fadeModel", 1), 1.0f, 3.0f));
    return hearing;
}

}  // namespace

VoiceRelay::VoiceRelay(VoiceLink& link, VoiceRelaySettings settings) : m_Link(link), m_Settings(std::move(settings)) {}

// The pointer holds until that client is erased; adding or erasing others does not move it, as the
// map keeps its nodes in place.
VoiceRelay::Client* VoiceRelay::ClientOf(PeerId peer) {
    const auto found = m_Clients.find(peer);
    return found == m_Clients.end() ? nullptr : &found->second;
}

// The pointer leads into the channel's vector, so it must not be kept across a join or a leave.
VoiceRelay::Member* VoiceRelay::MemberOf(Channel& channel, PeerId peer) {
    const auto found = std::ranges::find(channel.members, peer, &Member::peer);
    return found == channel.members.end() ? nullptr : &*found;
}

void VoiceRelay::OnConnected(PeerId peer) {
    // The time to sign in runs from the last Update, the only clock the relay has.
    m_Clients[peer] = Client{.peer = peer, .signedOutAt = m_Now};
}

void VoiceRelay::OnDisconnected(PeerId peer) {
    // Signing out first tells the channels of the departure while the record still names the
    // player. An unknown peer changes nothing, so a second call for one that the relay has already
    // dropped has no effect.
    if (Client* client = ClientOf(peer)) SignOut(*client);
    m_Clients.erase(peer);
}

void VoiceRelay::Update(double nowSeconds) {
    // Set before the steps below, which all measure their deadlines and paces against it.
    m_Now = nowSeconds;
    CloseThoseNotSignedIn();
    SettleWaitingJoins();
    // Sends the marks that the pace held back earlier; a client with nothing new to tell is passed
    // over.
    for (auto& [peer, client] : m_Clients) AnnounceSpeaking(client);
    if (nowSeconds - m_LastReview >= m_Settings.reviewSeconds) {
        m_LastReview = nowSeconds;
        Review();
    }
    // What follows this return runs about once a second, not with every call, so work for each
    // Update belongs above it.
    if (nowSeconds - m_SecondStart < 1) return;
    m_SecondStart = nowSeconds;
    for (auto& [peer, client] : m_Clients) {
        client.framesThisSecond = 0;
        client.bytesThisSecond = 0;
    }
}

void VoiceRelay::CloseThoseNotSignedIn() {
    // Collected first, because OnDisconnected erases from the map that this loop walks.
    std::vector<PeerId> late;
    for (const auto& [peer, client] : m_Clients) {
        // With 5 seconds to sign in, a client signed out since 12 is closed by the first Update at
        // 17 or later.
        if (client.playerId.empty() && m_Now - client.signedOutAt >= m_Settings.signInSeconds) late.push_back(peer);
    }
    for (const PeerId peer : late) {
        OnDisconnected(peer);
        m_Link.Close(peer, static_cast<uint32_t>(Wire::CloseCode::SignedOut));
    }
}

bool VoiceRelay::IsInPlaceOf(const Client& client, const std::string& channel) const {
    // A relay that cannot ask where the player is lets it in nowhere.
    return m_Settings.isInPlaceOf && m_Settings.isInPlaceOf(client.playerId, channel);
}

void VoiceRelay::SettleWaitingJoins() {
    if (m_WaitingJoins.empty()) return;
    std::vector<WaitingJoin> waiting;
    // The list is emptied before the loop, so that joins which must go on waiting can be put back
    // without changing the vector being walked.
    std::swap(waiting, m_WaitingJoins);
    for (WaitingJoin& join : waiting) {
        Client* client = ClientOf(join.peer);
        if (!client || client->playerId.empty()) continue;
        const std::string name = TextOf(join.request, "channel");
        const bool isInPlace = IsInPlaceOf(*client, name);
        // Readiness is tested before the deadline: a join made at 10 with a 5 second wait still
        // enters in an Update at 15.1 if the place is known and the pace allows it. Enter uses up
        // the allowance, so a second waiting join of the same player sees what is left.
        if (isInPlace && m_Joins.WaitSeconds(client->playerId, m_Now) == 0) {
            Enter(*client, name, join.request);
        } else if (m_Now >= join.until) {
            SendControl(client->peer,
                        {{"op", "JoinFailed"},
                         {"channel", name},
                         {"message", isInPlace ? "You are joining channels too fast"
                                               : "You are not in the game, room or party of that channel"}});
        } else {
            m_WaitingJoins.push_back(std::move(join));
        }
    }
}

void VoiceRelay::Review() {
    for (auto& [peer, client] : m_Clients) {
        if (client.playerId.empty()) continue;
        if (m_Settings.findPlayer) {
            const std::optional<VoicePlayer> record = m_Settings.findPlayer(client.playerId);
            // Taken afresh at each review, so a lifted ban ends here as well; a player without a
            // record counts as not banned.
            client.isVoiceBanned = record && record->isVoiceBanned;
            // Forward already drops a banned player's frames; this also takes back the speaking
            // mark that others see.
            if (client.isVoiceBanned) SetSpeaking(client, false);
        }
        // One who has left the game, room or party leaves its channel too.
        std::vector<std::string> elsewhere;
        // The names are copied because Leave erases from the slots being walked.
        for (const auto& [slot, name] : client.slots) {
            if (!IsInPlaceOf(client, name)) elsewhere.push_back(name);
        }
        for (const std::string& name : elsewhere) Leave(client, name);
    }
}

void VoiceRelay::OnMessage(PeerId peer, std::string_view bytes) {
    Client* client = ClientOf(peer);
    // The empty check must stay ahead of the look at the first byte.
    if (!client || bytes.empty()) return;
    if (static_cast<Wire::Kind>(bytes[0]) == Wire::Kind::AudioUp) return Forward(*client, bytes);
    Json request;
    try {
        request = ParseClientJson(bytes);
    } catch (const std::exception& error) {
        // A parse error ends in the same check as a well-formed message without an op, so both
        // drop the client.
        request = nullptr;
    }
    if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
        Log::Warning("Voice relay: dropping client {0} for a malformed message", peer);
        // The client pointer is dead after this call; only the peer id may be used.
        OnDisconnected(peer);
        return m_Link.Close(peer, static_cast<uint32_t>(Wire::CloseCode::Malformed));
    }
    try {
        // Errors thrown by an operation, including those from the settings' callbacks, end here
        // with a reply instead of reaching the caller.
        Handle(*client, request);
    } catch (const std::exception& error) {
        // A fault of ours, not of the client's: it is told, and the connection goes on.
        Log::Exception(error);
        Fail(peer, "The relay could not do that");
    }
}

void VoiceRelay::Handle(Client& client, const Json& request) {
    const std::string op = request["op"];
    if (op == "SignIn") return SignIn(client, request);
    // Every operation below may rely on a player id being set.
    if (client.playerId.empty()) return Fail(client.peer, "Sign in first");
    if (op == "SignOut") {
        SignOut(client);
        return SendControl(client.peer, {{"op", "SignedOut"}});
    }
    if (op == "Join") return Join(client, request);
    if (op == "Leave") {
        if (WronglyTyped(request, {}, {}, {"channel"})) return Fail(client.peer, "A channel is named by a text");
        return Leave(client, TextOf(request, "channel"));
    }
    if (op == "LeaveAll") {
        // A copy, since each Leave erases its slot.
        std::vector<std::string> names;
        for (const auto& [slot, name] : client.slots) names.push_back(name);
        for (const std::string& name : names) Leave(client, name);
        return;
    }
    if (op == "Speech") {
        const auto speaking = request.find("speaking");
        if (speaking == request.end() || !speaking->is_boolean()) return Fail(client.peer, "speaking is true or false");
        // Only starting is refused: a banned player may still send false to clear his mark.
        if (*speaking == true && client.isVoiceBanned) return Fail(client.peer, "You are banned from voice chat");
        return SetSpeaking(client, *speaking == true);
    }
    if (op == "Position") {
        if (const char* wrong = WronglyTyped(request, {"x", "y", "z", "fx", "fz"}, {}, {"channel"}))
            return Fail(client.peer, std::string(wrong) + " is of the wrong kind");
        return Place(client, request);
    }
    // Cut to 32, so that a client cannot have a long text of its own echoed back.
    Fail(client.peer, "No such operation: " + TruncateUtf16(op, 32));
}

void VoiceRelay::SignIn(Client& client, const Json& request) {
    // A repeated sign-in is answered without looking at its ticket, so changing to another player
    // takes a SignOut first.
    if (!client.playerId.empty()) return SendControl(client.peer, {{"op", "SignedIn"}, {"playerId", client.playerId}});
    // The player is who the ticket says, whatever the client calls itself.
    // Without the back-end's records, whom a ban silences is not known: nobody signs in.
    const std::optional<std::string> player = m_Settings.checkTicket && m_Settings.findPlayer
                                                  ? m_Settings.checkTicket(TextOf(request, "ticket"))
                                                  : std::nullopt;
    // A relay lacking either callback gives the same answer as a ticket that proves nothing.
    if (!player) return SendControl(client.peer, {{"op", "SignInFailed"}, {"message", "Invalid ticket"}});
    // One voice and one place for each player: a sign-in from another device takes over, and the older connection
    // closes, so that one account cannot hold the places of many.
    std::vector<PeerId> older;
    for (auto& [peer, other] : m_Clients) {
        if (peer != client.peer && other.playerId == *player) older.push_back(peer);
    }
    // Beyond its address's share the relay is full for it, as for one more connection; an older connection gives its
    // place, but only to a sign-in that is taken, so that a refused one leaves it as it was.
    if (!m_Link.SetSignedIn(client.peer, older))
        return m_Link.Close(client.peer, static_cast<uint32_t>(Wire::CloseCode::Full));
    for (const PeerId peer : older) {
        // Each older connection leaves its channels before its record goes, so their members hear
        // of it. Erasing it leaves the reference to the new client valid, as these are other nodes
        // of the map.
        SignOut(m_Clients.at(peer));
        SendControl(peer, {{"op", "SignedOut"}});
        m_Clients.erase(peer);
        m_Link.Close(peer, static_cast<uint32_t>(Wire::CloseCode::SignedOut));
    }
    // Set only once the older connections are gone, so that two clients never hold the same player
    // id.
    client.playerId = *player;
    // Others hear the name that the back-end holds, whatever the client calls itself.
    const std::optional<VoicePlayer> record = m_Settings.findPlayer(*player);
    // Cut as names are counted, never through a letter: a cut letter is no text that a message can carry.
    client.displayName = record ? TruncateUtf16(record->displayName, Wire::MaxDisplayNameLength) : std::string();
    if (client.displayName.empty()) client.displayName = client.playerId;
    client.isVoiceBanned = record && record->isVoiceBanned;
    // A new number for each sign-in, not for each player: someone who signs in again is heard
    // under another number, which ParticipantAdded ties to his id.
    client.speaker = m_NextSpeaker++;
    // Includes this client, whose player id is set by now.
    const auto online =
        std::ranges::count_if(m_Clients, [](const auto& entry) { return !entry.second.playerId.empty(); });
    SendControl(client.peer, {{"op", "SignedIn"}, {"playerId", client.playerId}, {"playersOnline", online}});
}

void VoiceRelay::SignOut(Client& client) {
    std::vector<std::string> names;
    for (const auto& [slot, name] : client.slots) names.push_back(name);
    // Must come before the player id is cleared, because the departure messages carry it.
    for (const std::string& name : names) Leave(client, name);
    std::erase_if(m_WaitingJoins, [&](const WaitingJoin& join) { return join.peer == client.peer; });
    client.playerId.clear();
    // Both flags go together, so no mark is left waiting. The frame and byte counts stay, so
    // signing out and in again does not renew the second's allowance.
    client.isSpeaking = client.isSpeakingAnnounced = false;
    client.isVoiceBanned = false;
    // A connection that stays open signed out must sign in again in time, as a new one must.
    client.signedOutAt = m_Now;
}

// Gives the speaking state as it is now, even while its mark still waits for the pace, so a
// newcomer may be told the same state again by a later SpeechChanged. The speaker number is the
// one that audio frames carry, by which a client can tell whose voice it hears.
Json VoiceRelay::ParticipantOf(const Client& client, const std::string& channel) const {
    return {{"op", "ParticipantAdded"},          {"channel", channel},        {"playerId", client.playerId},
            {"displayName", client.displayName}, {"speaker", client.speaker}, {"speaking", client.isSpeaking}};
}

void VoiceRelay::Join(Client& client, const Json& request) {
    const std::string name = TextOf(request, "channel");
    if (!Wire::IsChannelName(name)) return Fail(client.peer, "A channel is named by letters and digits");
    if (const char* wrong = WronglyTyped(
            request, {"audibleDistance", "conversationalDistance", "fadeIntensity", "fadeModel"}, {"positional"}))
        return Fail(client.peer, std::string(wrong) + " is of the wrong kind");
    for (const auto& [slot, joined] : client.slots) {
        // The existing slot is told again; the hearing settings of the repeated request are not
        // taken over.
        if (joined == name) return SendControl(client.peer, {{"op", "Joined"}, {"channel", name}, {"slot", slot}});
    }
    const auto waiting =
        std::ranges::count_if(m_WaitingJoins, [&](const WaitingJoin& join) { return join.peer == client.peer; });
    const bool isWaiting = std::ranges::any_of(m_WaitingJoins, [&](const WaitingJoin& join) {
        return join.peer == client.peer && TextOf(join.request, "channel") == name;
    });
    // The first request stands, with its own settings and deadline, so repeating a join does not
    // prolong its wait.
    if (isWaiting) return;
    // Waiting joins count as if entered: two channels joined and one waiting make three, so the
    // wait cannot be used to queue beyond the limit.
    if (client.slots.size() + waiting >= Wire::MaxChannelsPerPlayer) return Fail(client.peer, "Too many channels");
    // The place's server may not have told of the player yet: the join waits a moment for it, as it does beyond the
    // pace of his joins.
    if (!IsInPlaceOf(client, name) || m_Joins.WaitSeconds(client.playerId, m_Now) > 0) {
        // SettleWaitingJoins tries it again with each Update until the deadline. The whole request
        // is kept, because Enter reads the hearing settings from it.
        m_WaitingJoins.push_back(
            {.peer = client.peer, .request = request, .until = m_Now + m_Settings.joinWaitSeconds});
        return;
    }
    Enter(client, name, request);
}

void VoiceRelay::Enter(Client& client, const std::string& name, const Json& request) {
    // Tested again at the moment of entry, since a waiting join arrives here without passing
    // through Join a second time.
    if (client.slots.size() >= Wire::MaxChannelsPerPlayer) return Fail(client.peer, "Too many channels");
    const auto found = m_Channels.find(name);
    if (found != m_Channels.end() && found->second.members.size() >= m_Settings.mostPerChannel)
        return SendControl(client.peer, {{"op", "JoinFailed"}, {"channel", name}, {"message", "The channel is full"}});
    // Taken after the refusals above, so a full channel costs the player none of his joins.
    m_Joins.Take(client.playerId, m_Now);
    const Velkor::VoiceChatSettings hearing = HearingOf(request);
    // Creates the channel for its first member; Leave removes it with the last.
    Channel& channel = m_Channels[name];
    channel.name = name;
    // A freed number is not given to the next channel: joining, leaving and joining again gives 1
    // and then 2, so a late frame for slot 1 finds no channel in Forward.
    const uint16_t slot = client.nextSlot++;
    client.slots[slot] = name;
    channel.members.push_back(
        {.peer = client.peer, .slot = slot, .hearing = hearing, .isPositional = hearing.enable3DVoiceChat});
    // "Joined" first: the client starts its table of participants afresh with it.
    SendControl(client.peer, {{"op", "Joined"}, {"channel", name}, {"slot", slot}});
    const Json arrival = ParticipantOf(client, name);
    // The newcomer is in this list already. When C enters a channel of A and B, C is told of A, B
    // and C, while A and B are each told of C.
    for (const Member& member : channel.members) {
        const Client* other = ClientOf(member.peer);
        if (!other) continue;
        SendControl(client.peer, ParticipantOf(*other, name));
        if (other->peer != client.peer) SendControl(other->peer, arrival);
    }
}

// The name must not refer into client.slots, as erasing the slot would destroy it; the callers
// pass copies. The player id must still be set, for the departure message.
void VoiceRelay::Leave(Client& client, const std::string& name) {
    // Leaving also calls off a join that still waits for its place or pace, which would otherwise
    // enter later.
    std::erase_if(m_WaitingJoins, [&](const WaitingJoin& join) {
        return join.peer == client.peer && TextOf(join.request, "channel") == name;
    });
    const auto slot = std::ranges::find_if(client.slots, [&](const auto& entry) { return entry.second == name; });
    // Answered even when the client was not in the channel, so a leave always gets its reply.
    if (slot == client.slots.end()) return SendControl(client.peer, {{"op", "Left"}, {"channel", name}});
    client.slots.erase(slot);
    const auto found = m_Channels.find(name);
    if (found != m_Channels.end()) {
        Channel& channel = found->second;
        // Removed before the departure is sent, so only those who stay receive it.
        std::erase_if(channel.members, [&](const Member& member) { return member.peer == client.peer; });
        const Json departure{{"op", "ParticipantRemoved"}, {"channel", name}, {"playerId", client.playerId}};
        for (const Member& member : channel.members) SendControl(member.peer, departure);
        // Ends the life of the channel reference, so nothing may use it below.
        if (channel.members.empty()) m_Channels.erase(found);
    }
    SendControl(client.peer, {{"op", "Left"}, {"channel", name}});
}

std::vector<PeerId> VoiceRelay::Companions(const Client& client) const {
    // The client itself comes first, so it is told of its own mark even when it is in no channel.
    std::vector<PeerId> peers{client.peer};
    for (const auto& [slot, name] : client.slots) {
        const auto found = m_Channels.find(name);
        if (found == m_Channels.end()) continue;
        for (const Member& member : found->second.members) {
            // Two players who share several channels get a mark once, not once for each channel.
            if (std::ranges::count(peers, member.peer) == 0) peers.push_back(member.peer);
        }
    }
    return peers;
}

void VoiceRelay::SetSpeaking(Client& client, bool isSpeaking) {
    // The state is kept at once, whereas the telling may wait for the pace.
    client.isSpeaking = isSpeaking;
    AnnounceSpeaking(client);
}

void VoiceRelay::AnnounceSpeaking(Client& client) {
    // Compares with what was last told, so changes that cancel out while waiting send nothing:
    // after an announced true, a held-back false followed by true leaves both flags equal.
    if (client.isSpeakingAnnounced == client.isSpeaking || client.playerId.empty()) return;
    // When the pace refuses, the flags go on differing, which is what makes Update try again.
    if (!m_SpeechMarks.Take(client.playerId, m_Now)) return;
    client.isSpeakingAnnounced = client.isSpeaking;
    // The speaker hears its own mark too, as every member sees it.
    const Json change{{"op", "SpeechChanged"}, {"playerId", client.playerId}, {"speaking", client.isSpeaking}};
    for (const PeerId peer : Companions(client)) SendControl(peer, change);
}

void VoiceRelay::Place(Client& client, const Json& request) {
    const std::string name = TextOf(request, "channel");
    const auto found = m_Channels.find(name);
    Member* member = found == m_Channels.end() ? nullptr : MemberOf(found->second, client.peer);
    // A position for a channel that the client is not in is ignored without a reply.
    if (!member) return;
    member->position = Vector3(NumberOf(request, "x"), NumberOf(request, "y"), NumberOf(request, "z"));
    // The vector's y holds fz. Facing (0, 1) gives the right (1, 0, 0), and facing (1, 0) gives
    // (0, 0, -1); a direction too short to normalise counts as facing along z.
    const Vector2 forward(NumberOf(request, "fx"), NumberOf(request, "fz", 1));
    const float length = Length(forward);
    // The listener's right, in a left-handed world with y up.
    member->right = length > 1e-4f ? Vector3(forward.y / length, 0, -forward.x / length) : Vector3(1, 0, 0);
    // Until the first position arrives, Forward gives this member's frames, sent or heard, full
    // gain and a centred pan.
    member->hasPlace = true;
}

void VoiceRelay::Forward(Client& client, std::string_view bytes) {
    if (client.playerId.empty()) return;
    // With 60 frames allowed, frames 61 to 240 of a second are dropped and the 241st cuts the
    // player off.
    if (++client.framesThisSecond > m_Settings.mostFramesPerSecond) {
        if (client.framesThisSecond <= 4 * m_Settings.mostFramesPerSecond) return;
        Log::Warning("Voice relay: cutting off {0}, who floods it", client.playerId);
        // Copied, because OnDisconnected destroys the client that it is read from.
        const PeerId peer = client.peer;
        OnDisconnected(peer);
        return m_Link.Close(peer, static_cast<uint32_t>(Wire::CloseCode::Flooding));
    }
    const std::optional<Wire::AudioUp> frame = Wire::DecodeAudioUp(bytes);
    // A dropped frame's bytes are counted too: at 16300 of 16384, a frame of 100 bytes makes 16400
    // and is dropped, as is each later one, however small, until Update resets the count.
    if (!frame || (client.bytesThisSecond += frame->opus.size()) > m_Settings.mostBytesPerSecond) return;
    const auto slot = client.slots.find(frame->slot);
    if (slot == client.slots.end()) return;
    const auto found = m_Channels.find(slot->second);
    if (found == m_Channels.end()) return;
    Channel& channel = found->second;
    const Member* speaker = MemberOf(channel, client.peer);
    if (!speaker || client.isVoiceBanned) return;
    // One frame for all listeners, whose slot, gain and pan are written in place for each.
    std::string down =
        Wire::Encode(Wire::AudioDown{.speaker = client.speaker, .sequence = frame->sequence, .opus = frame->opus});
    for (const Member& listener : channel.members) {
        if (listener.peer == client.peer) continue;
        float gain = 1;
        float pan = 0;
        // Distance matters only to a listener who asked for it, and only once both places are
        // known; otherwise the frame goes out at full gain.
        if (listener.isPositional && listener.hasPlace && speaker->hasPlace) {
            const Vector3 towards = speaker->position - listener.position;
            const float distance = Length(towards);
            gain = Velkor::VoiceFadeGain(listener.hearing, distance);
            // The share of the direction that points to the listener's right, from -1 to 1. For a
            // listener at the origin with right (1, 0, 0) and a speaker at (3, 0, 4), the distance
            // is 5 and the pan 0.6, sent as 76. Almost no distance has no direction, so the pan
            // stays 0.
            if (distance > 1e-3f) pan = Dot(towards / distance, listener.right);
        }
        if (gain <= 0) continue;
        const auto level = static_cast<uint8_t>(std::lround(std::clamp(gain, 0.0f, 1.0f) * 255));
        // A gain below about 0.002 rounds to level 0, and a frame that nobody could hear is not
        // sent.
        if (level == 0) continue;
        Wire::SetListener(down, listener.slot, level,
                          static_cast<int8_t>(std::lround(std::clamp(pan, -1.0f, 1.0f) * 127)));
        m_Link.Send(listener.peer, down, Delivery::Latest);
        // Counted for each listener: one frame heard by three adds three.
        ++m_Forwarded;
    }
}

void VoiceRelay::SendControl(PeerId peer, const Json& message) {
    // Control goes as Reliable, unlike audio, since clients keep their channels and participants
    // from these messages and a lost one would leave them wrong.
    m_Link.Send(peer, message.dump(), Delivery::Reliable);
}

// Reports a refused request and leaves the connection open.
void VoiceRelay::Fail(PeerId peer, std::string_view message) {
    SendControl(peer, {{"op", "Error"}, {"message", message}});
}

}  // namespace NORV::LocalServices
