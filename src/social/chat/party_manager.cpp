/*
 * Runs the player's party over the chat server and ties it to cars, voice and matchmaking.
 * NorvPartyService turns the chat party's callbacks into member models, messages and events;
 * PartyManager creates it, publishes it through PartyServiceData and listens to those events. A
 * start message from the leader passes IsFromLeader and a map check before it leads to a room,
 * either after a fixed delay or once the master server has answered. m_IsInMatchMaking is set on
 * the way and holds back joining voice until the player is in the garage again.
 */
#include "social/chat/party_manager.h"

#include "backend/data/backend_player.h"
#include "car/decals/decal_upgrade.h"
#include "car/garage/data/car_events.h"
#include "car/garage/managers/garage_party_cars.h"
#include "car/garage/upgrades/upgrade_controllers.h"
#include "chat_service/client/chat_client.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "online/data/room_service_events.h"
#include "online/data/selected_map_type_data.h"
#include "platform/base/enum_names.h"
#include "platform/scene/routine.h"
#include "social/data/voice_service.h"
#include "ui/data/garage_events.h"

namespace NORV::Velkor {
namespace {

/// A member's car as his game described it, with the career and rank of the public profile that the chat server
/// stamped into his payload from his record on the back-end, and undercover only from the police rank at which the
/// garage offers the unmarked car: the chat server passes the description on as it came. Text that cannot be read
/// describes no car.
std::string VouchedCar(const std::string& sent, const PlayerTagData& profile) {
    // No description stays no description; chat senders and inviters come through here that way.
    if (sent.empty()) return sent;
    const auto career = static_cast<CareerType>(profile.careerType);
    // A career other than these two counts as rank 0.
    const int rank = career == CareerType::Police    ? profile.policeRank
                     : career == CareerType::Drifter ? profile.drifterRank
                                                     : 0;
    // With a minimum of 5, a police rank of 5 may show the unmarked car and 4 may not; other
    // careers never may, whatever their rank.
    const int undercoverRank = Asset<CareerData>()->Value().gameCareerConfig.policeCareer.minLevelForSecretPolice;
    return UserCustomProperties::Vouched(sent, career, rank, career == CareerType::Police && rank >= undercoverRank)
        .value_or("");
}

// Builds the game's view of a chat user. The second argument is given for party members; without
// it the model has no car.
OnlineUserModel ModelOf(const Chat::ChatUser& user, std::string customProperties = {}) {
    OnlineUserModel model{.userId = user.userId, .playerName = user.userName};
    if (!user.extraPayload.empty()) {
        try {
            // A payload that cannot be parsed leaves the default one in place, and the user is
            // still listed.
            model.extraPayload = FromClientJson<ExtraPayload>(user.extraPayload);
        } catch (const JsonError& error) {
            Log::Error("Error parsing ExtraPayload JSON: {}", error.what());
        }
    }
    // Has to follow the payload, because the car is vouched for with the profile read from it.
    model.userCustomProperties = VouchedCar(customProperties, model.extraPayload.playerTagData);
    return model;
}

}  // namespace

NorvPartyService::NorvPartyService(Ref<Chat::ChatParty> chatParty) : m_ChatParty(chatParty) {
    // From here on the chat party reports joins, updates, messages and invitations to this object.
    chatParty->partyCallbacks = this;
}

std::string NorvPartyService::PartyId() const {
    return Team() ? Team()->Name() : "";
}

// Empty outside a party, which callers that compare ids must allow for; see IsFromLeader.
std::string NorvPartyService::GetLeaderId() const {
    return Team() ? Team()->partyData.partyLeaderUserId : "";
}

bool NorvPartyService::IsImLeader() const {
    // The party is checked first, so that an empty leader id is never compared with the player's
    // own.
    return IsInParty() && m_ChatParty->Sibling<Chat::ChatClient>().GetChatUser().userId == GetLeaderId();
}

// Answers through the callback in each case, despite its name: false with a reason, or true with
// no text. True is given before the invitation goes out, so it says that the checks passed, not
// that the friend was reached.
void NorvPartyService::InviteUser(const std::string& userId, const std::string& userCustomProperties,
                                  Action<bool, std::string> onFailResponse) {
    // With a capacity of 4, a party of 3 can still invite and one of 4 cannot. Invitations not yet
    // answered are not counted.
    if (members.size() >= partyMaxCapacity) return onFailResponse(false, "Party is already full!");
    if (std::ranges::count(members, userId, &OnlineUserModel::userId) > 0)
        return onFailResponse(false, "User is already in party!");
    onFailResponse(true, {});
    m_ChatParty->InviteUser(userId, userCustomProperties, partyMaxCapacity);
}

void NorvPartyService::RespondInvitation(const std::string& partyId, const std::string& userCustomProperties,
                                         uint8_t responseCode) {
    m_ChatParty->RespondInvitation(partyId, userCustomProperties, responseCode);
}

// Without a team this does nothing, and the same goes for the other calls guarded by Team().
void NorvPartyService::MakeLeader(const std::string& userId) {
    if (Team()) Team()->MakeLeader(userId);
}

void NorvPartyService::KickUser(const std::string& userId) {
    if (Team()) Team()->KickMember(userId);
}

void NorvPartyService::LeaveParty() {
    if (Team()) Team()->LeaveParty();
    // Emptied at once, without waiting for the server. The chat lines and partyLeftAction follow
    // in OnPartyLeft.
    members.clear();
}

void NorvPartyService::SendPartyMessage(const PartyChatMessagePtr& message) {
    if (Team()) Team()->SendMessageInParty(ToJson(message));
}

void NorvPartyService::UpdateUserCustomProperties(const std::string& properties) {
    if (Team()) Team()->UpdateUserCustomProperties(properties);
}

void NorvPartyService::OnPartyJoinFailed(const std::string&, Chat::JoinPartyResponseCode responseCode) {
    Log::Error("Party Join failed : {}", responseCode);
}

void NorvPartyService::OnPartyJoin(const std::string& partyId) {
    // Lines of an earlier party must not show in the new one. The members are filled by
    // OnPartyUpdate.
    partyChatMessages.clear();
    partyJoinAction.Invoke(partyId);
}

void NorvPartyService::OnPartyLeft(const std::string& partyId) {
    // Cleared before the event, so listeners already see an empty party.
    members.clear();
    partyChatMessages.clear();
    partyLeftAction.Invoke(partyId);
}

// Rebuilds the whole list from the team's data, so references into members do not outlive an
// update. It reads the team directly and so needs a party to exist.
void NorvPartyService::OnPartyUpdate() {
    members.clear();
    for (const Chat::PartyMember& member : Team()->partyData.members)
        members.push_back(ModelOf(member.user, member.userCustomProperties));
    // Raised once the list is complete, since OnPartyUpdate of the manager counts it.
    partyUpdateAction.Invoke();
}

void NorvPartyService::OnPartyTextMessage(const Chat::PartyTextMessage& record) {
    Log::Info("{} : {}", record.sender.userName, ToJson(record));
    PartyChatMessagePtr message;
    try {
        message = PartyChatMessageJsonConverter::DeSerializeMessage(record.messageContent);
    } catch (const JsonError& error) {
        Log::Error("A party message cannot be read: {}", error.what());
    }
    if (!message) return;
    // Sender, id and time come from the server's record and replace what the text claimed.
    // IsFromLeader and the room id in OnPartyGameMatchingMessage rest on this.
    message->sender = ModelOf(record.sender);
    message->messageId = record.messageId;
    message->dateTime = record.creationTime;
    // Listeners run before the line is stored, so they do not find it in partyChatMessages yet.
    partyChatMessageEvent.Invoke(message);
    partyChatMessages.push_back(message);
}

void NorvPartyService::OnPartyInvitationReceived(const Chat::JoinPartyInvitationMessage& invitation) {
    // An invitation brings no car, so the inviter's model has none.
    partyInvitationReceivedAction.Invoke(invitation.partyId, ModelOf(invitation.inviter));
}

// Creates the service on the chat party of the same object and publishes it. Party() dereferences
// the pointer set here, so nothing else in the class may run earlier.
void PartyManager::OnManagerCreate() {
    m_PartyService = std::make_shared<NorvPartyService>(GetComponent<Chat::ChatParty>());
    Asset<PartyServiceData>()->SetValue(m_PartyService);
    // Cars noted for members of an earlier session would otherwise be found by their user ids.
    Asset<PartyServiceData>()->memberCarConfigs.clear();
    Party().partyJoinAction.Add(this, &PartyManager::OnPartyJoin);
    Party().partyLeftAction.Add(this, &PartyManager::OnPartyLeft);
    Party().partyUpdateAction.Add(this, &PartyManager::OnPartyUpdate);
    Party().partyChatMessageEvent.Add(this, &PartyManager::PartyChatMessageEvent);
}

void PartyManager::Initialize() {
    // A new car, a change of game state and an explicit request each send the player's description
    // to the party again.
    Asset(Events::CarSelected)->AddListener(this, &PartyManager::OnCarChange);
    Asset<GameStateScriptableEvent>()->AddListener(this, &PartyManager::OnGameStateChanged);
    Asset(Events::UpdateUserCustomProperties)->AddListener(this, &PartyManager::UpdatePlayerCustomProperties);
}

void PartyManager::OnManagerDestroy() {
    Party().partyJoinAction.RemoveAll(this);
    Party().partyLeftAction.RemoveAll(this);
    Party().partyUpdateAction.RemoveAll(this);
    Party().partyChatMessageEvent.RemoveAll(this);
    // A master server answer that comes later must not call a destroyed manager.
    ForgetMasterServerRequest();
    Asset<PartyServiceData>()->SetValue(nullptr);
}

// Null when no voice service is set, so callers check it.
VoiceService* PartyManager::Voice() const {
    return Asset<VoiceServiceData>()->Value().get();
}

std::string PartyManager::PartyChannel() const {
    // Derived from the party's id alone, so each member arrives at the same channel name.
    return VoiceService::PartyChannel(Party().PartyId());
}

void PartyManager::InviteUser(const std::string& userId) {
    // The outcome is ignored here; a full party or a repeated invitation ends without a word to
    // the caller.
    Party().InviteUser(userId, GetUserCustomProperties(PlayerStatus::Online), {this, [](bool, std::string) {}});
}

std::string PartyManager::GetUserCustomProperties(PlayerStatus status) const {
    return Asset<UserCustomPropertyData>()->GetUserCustomPropertiesData(status);
}

void PartyManager::RespondInvitation(const std::string& partyId, uint8_t responseCode) {
    // A refusal sends no car description, as the player will not be shown in that party.
    if (responseCode != PartyService::AcceptInvitation) return Party().RespondInvitation(partyId, "", responseCode);
    Party().RespondInvitation(partyId, GetUserCustomProperties(PlayerStatus::Online), responseCode);
}

void PartyManager::OnPartyLeft(const std::string& partyId) {
    // Uses the id handed in: PartyChannel() would ask for the current party, whose id is empty
    // once the team is gone.
    if (VoiceService* voice = Voice()) voice->DisconnectFromRoom(VoiceService::PartyChannel(partyId), true);
}

void PartyManager::OnPartyUpdate() {
    // Stands before the voice check, so the mission counts in a game without voice too.
    if (Party().IsInParty()) ReportMissionActions<CreatePartyMissionAction>();
    VoiceService* voice = Voice();
    if (!voice || !Party().IsInParty()) return;
    const std::string channel = PartyChannel();
    const bool isConnected = std::ranges::count(voice->connectedVoiceRooms, channel) > 0;
    // Voice is worth a connection from two members up. When a second member arrives the player
    // joins the channel; when that member leaves, the count falls to 1 and the player disconnects.
    if (Party().members.size() > 1) {
        // Matchmaking holds back just the joining; leaving below still happens. A channel already
        // connected is not joined twice.
        if (m_IsInMatchMaking || isConnected) return;
        BackendPlayerScriptableData& player = *Asset<BackendPlayerScriptableData>();
        voice->JoinVoiceRoom(player.Value().DisplayName(), player.BackendId(), channel);
    } else if (isConnected) {
        voice->DisconnectFromRoom(channel, true);
    }
}

// The car's id is not needed, as the description is built afresh from the current data.
void PartyManager::OnCarChange(const std::string&) {
    UpdatePlayerCustomProperties();
}

void PartyManager::UpdatePlayerCustomProperties() {
    if (Party().IsInParty()) Party().UpdateUserCustomProperties(GetUserCustomProperties(PlayerStatus::Online));
}

void PartyManager::OnGameStateChanged(GameState state) {
    const bool isGarage = state == GameState::Garage;
    // Any state but the garage counts as in game. No party check is needed, because the service
    // ignores the call without a team.
    Party().UpdateUserCustomProperties(GetUserCustomProperties(isGarage ? PlayerStatus::Online : PlayerStatus::InGame));
    if (!isGarage) return;
    // The one place where the flag is cleared, so an attempt that led nowhere holds until the
    // garage is entered.
    m_IsInMatchMaking = false;
    // Members left over without a team would still count towards the capacity in InviteUser.
    if (!Party().IsInParty() && !Party().members.empty()) Party().members.clear();
}

// Sorts out the kinds that make the game act. Other kinds fall through and are left to the event's
// other listeners.
void PartyManager::PartyChatMessageEvent(const PartyChatMessagePtr& message) {
    if (!message) return;
    if (const auto* matching = dynamic_cast<const PartyGameMatchingMessage*>(message.get())) {
        return OnPartyGameMatchingMessage(*matching);
    }
    if (const auto* matching = dynamic_cast<const PartyGameServerMatchingMessage*>(message.get())) {
        return OnPartyGameServerMatchingMessage(*matching);
    }
    if (const auto* decal = dynamic_cast<const PartyMemberDecalUpdatedMessage*>(message.get())) {
        return OnPartyMemberDecalUpdatedMessage(*decal);
    }
}

bool PartyManager::IsFromLeader(const PartyChatMessage& message) const {
    // The empty id is refused on its own, because outside a party GetLeaderId() is empty too and
    // the two would match.
    if (message.sender.userId.empty() || message.sender.userId != Party().GetLeaderId()) {
        Log::Warning("A party start from {0}, who does not lead the party, is ignored", message.sender.userId);
        return false;
    }
    return true;
}

void PartyManager::OnPartyGameMatchingMessage(const PartyGameMatchingMessage& message) {
    if (!IsFromLeader(message)) return;
    const std::optional<GameplayMapType> map = ParseEnum<GameplayMapType>(message.selectedMap);
    // Leaves before the flag is set, so an unknown map does not put the player into matchmaking.
    if (!map) return Log::Error("A party start names no map the game has: {0}", message.selectedMap);
    m_IsInMatchMaking = true;
    Log::Error("Party Manager :: Party Game Matching Message Received");
    Asset<SelectedMapTypeData>()->SetSelectedMap(*map);
    // The message's id serves as the room's id: each member received the same one, so all name the
    // same room. The values are copied, since the message may be gone when the delay ends.
    const JoinOrCreateRoomEventArgs room{
        .roomId = message.messageId, .region = message.networkRegion, .selectedMap = message.selectedMap};
    // Real time, so a paused or slowed game does not stretch the three seconds.
    CallAfter(JoinPartyRoomDelaySeconds, {this, [room] { Asset<JoinOrCreateRoomEvent>()->Raise(room); }},
              TimeKind::Real);
}

void PartyManager::OnPartyGameServerMatchingMessage(const PartyGameServerMatchingMessage& message) {
    if (!IsFromLeader(message)) return;
    const std::optional<GameplayMapType> map = ParseEnum<GameplayMapType>(message.selectedMap);
    if (!map) return Log::Error("A party start names no map the game has: {0}", message.selectedMap);
    // Set before the check for the leader, whose own game is in matchmaking as well.
    m_IsInMatchMaking = true;
    // The leader is already on its way into the game that it names.
    if (message.sender.userId == Asset<BackendPlayerScriptableData>()->BackendId()) return;
    // A copy, needed when the master server answers. A newer start replaces it, so the latest one
    // is joined.
    m_PartyGameServerMatchingMessage = message;
    Log::Error("Party Manager :: Party Game Server Matching Message Received");
    CheckForMasterServerConnection();
}

void PartyManager::CheckForMasterServerConnection() {
    // Drops an earlier request first; two answers would otherwise raise two joins.
    ForgetMasterServerRequest();
    m_ConnectToMasterServerEventArg.emplace();
    // Added before the request is raised, so that an immediate answer is not missed.
    m_ConnectToMasterServerEventArg->OnConnectToMasterServerResponse->AddListener(
        this, &PartyManager::OnConnectedToMasterServer);
    m_GameServerEvents->ConnectToMasterServer.Raise(Sent(*m_ConnectToMasterServerEventArg));
}

void PartyManager::OnConnectedToMasterServer(bool) {
    // One answer is enough; a repeated one must not join the room again.
    ForgetMasterServerRequest();
    if (!m_PartyGameServerMatchingMessage) return;
    m_IsInMatchMaking = true;
    if (const auto map = ParseEnum<GameplayMapType>(m_PartyGameServerMatchingMessage->selectedMap)) {
        Asset<SelectedMapTypeData>()->SetSelectedMap(*map);
    }
    // Held in a member, so the argument still exists after this method returns.
    m_JoinRoomEventArg = JoinRoomEventArg{.gameId = m_PartyGameServerMatchingMessage->gameId, .password = ""};
    m_GameServerEvents->JoinRoom.Raise(m_JoinRoomEventArg);
}

// Detaches from the pending request, if there is one, and drops it. The listener goes first,
// because the response event can no longer be reached through the argument after the reset.
void PartyManager::ForgetMasterServerRequest() {
    if (m_ConnectToMasterServerEventArg) {
        m_ConnectToMasterServerEventArg->OnConnectToMasterServerResponse->RemoveListeners(this);
    }
    m_ConnectToMasterServerEventArg.reset();
}

// Refreshes the decals on a member's displayed car. The player's own message is skipped, and so is
// a member with no car noted or whose car lacks the decal part.
void PartyManager::OnPartyMemberDecalUpdatedMessage(const PartyMemberDecalUpdatedMessage& message) {
    if (message.sender.userId == Asset<BackendPlayerScriptableData>()->BackendId()) return;
    const auto* entry = Asset<PartyServiceData>()->memberCarConfigs.Find(message.sender.userId);
    // An entry can exist and still hold no car, hence both tests.
    if (!entry || !*entry) return;
    const Ref<CarProperties> car = (*entry)->GetCarProperties();
    const auto looks = car ? car->Object().GetComponent<VisualUpgradeController>() : nullptr;
    DecalUpgrade* decals = looks ? looks->GetVisualComponent<DecalUpgrade>() : nullptr;
    if (!decals) return;
    // The two pictures are independent: an empty address leaves that part as it is, and the flag
    // marks the window one.
    if (!message.url.empty()) decals->DownloadTextureAsync(message.url, false);
    if (!message.windowUrl.empty()) decals->DownloadTextureAsync(message.windowUrl, true);
}

}  // namespace NORV::Velkor
