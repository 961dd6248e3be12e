/*
 * Connects the game's voice service to a VoiceClient that talks to the relay. Joining takes two
 * stages: the name, id and room are stored and the player signed in, and the sign-in event then
 * joins the stored room. Each join or leave reported by the client is checked against the lists of
 * requested, connected and to-be-left rooms, as the wish may have changed meanwhile. Leaving the
 * last channel signs the player out, at once or after a wait that a new join can cancel. Step has
 * to be called regularly, since it drives the client.
 */
#include "social/voice/hosted_voice_chat.h"

#include "backend/data/backend_player.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/base/url.h"
#include "platform/render/camera.h"
#include "social/data/voice_wire.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

/// After a return from the background, before the rejoin.
constexpr double RejoinSeconds = 0.02;

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::ranges::count(list, item) > 0;
}

/// The relay that the title data names; an empty address is the back-end's host.
std::pair<std::string, uint16_t> RelayAddress(const std::string& serverUri) {
    if (!serverUri.empty()) {
        // Splits at the last colon, so "host:7000" gives "host" and 7000. An address without a
        // colon is not used, and the title data decides instead.
        const size_t colon = serverUri.rfind(':');
        if (colon != std::string::npos) {
            return {serverUri.substr(0, colon), static_cast<uint16_t>(std::atoi(serverUri.c_str() + colon + 1))};
        }
    }
    BackendPlayerScriptableData& player = *Asset<BackendPlayerScriptableData>();
    const std::string* config = player.TitleData().Find(VoiceWire::TitleKey);
    if (!config) return {};
    // With false as the third argument a malformed text gives a discarded value instead of an
    // exception; it is no object, so the result is an empty host and port 0.
    const Json parsed = Json::parse(*config, nullptr, false);
    if (!parsed.is_object()) return {};
    std::string host = parsed.value("address", "");
    if (host.empty()) host = Url::Parse(BackendClient::Instance().Address()).value_or(Url()).host;
    return {host, parsed.value("port", uint16_t(0))};
}

}  // namespace

HostedVoiceChat::HostedVoiceChat() : m_Client(std::make_unique<VoiceClient>()) {}

HostedVoiceChat::~HostedVoiceChat() = default;

void HostedVoiceChat::StartUp() {
    VoiceService::StartUp();
    InitializeHostedService();
}

// Hooks every client event that this class handles to its method, and so has to run before the
// first sign-in for the outcome to be noticed.
void HostedVoiceChat::InitializeHostedService() {
    Log::Info(std::string("<b>[HOSTED]</b> -> Initializing Hosted Service"));
    m_HostedParticipants.clear();
    VoiceClient::Events& events = m_Client->events;
    events.signedIn = {this, &HostedVoiceChat::OnUserLoggedIn};
    events.signedOut = {this, &HostedVoiceChat::OnUserLoggedOut};
    events.participantAdded = {this, &HostedVoiceChat::OnParticipantAdded};
    events.participantRemoved = {this, &HostedVoiceChat::OnParticipantRemoved};
    events.channelLeft = {this, &HostedVoiceChat::OnChannelDisconnected};
    events.channelJoined = {this, &HostedVoiceChat::OnChannelJoined};
    events.speechChanged = {this, &HostedVoiceChat::OnUserSpeaking};
    // Once for each run of refusals; the client goes on trying.
    events.relayFull = {this, [this] {
                            // The exchange sets the flag and returns its old value, so only the
                            // first refusal shows the message. OnUserLoggedIn clears the flag
                            // again.
                            if (!std::exchange(m_HasToldFull, true))
                                Asset<ShowToastMessageEvent>()->Raise({"Voice Chat Full", MessageType::Error});
                        }};
    m_IsStarted = true;
}

void HostedVoiceChat::ShutDown() {
    VoiceService::ShutDown();
    // With the handlers emptied, later reports from the client no longer reach this object.
    m_Client->events = {};
    m_IsStarted = false;
}

// The client is updated in every call, even with no channel joined, while the listener's position
// is sent only for 3D voice in a joined channel. The camera is looked up when first needed and
// then kept.
void HostedVoiceChat::Step() {
    m_Client->Update();
    if (!voiceChatSettings.enable3DVoiceChat || !IsChannelJoined()) return;
    if (!m_CameraObject) {
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        m_CameraObject = &camera->Object();
    }
    m_Client->SetListenerPosition(roomId, m_CameraObject->Position(), m_CameraObject->Forward());
}

// Stops a running wait and clears the wait flag with it. A handle whose wait is not running is
// just dropped and the flag stays as it was.
void HostedVoiceChat::CancelPendingWait() {
    if (!m_CancellationTokenSource) return;
    if (m_CancellationTokenSource->IsRunning()) {
        m_CancellationTokenSource->Stop();
        m_WaitForIsDisconnectFromChat = false;
        Log::Info(std::string("<b>[HOSTED]</b> Wait cancelled"));
    }
    m_CancellationTokenSource.reset();
}

void HostedVoiceChat::JoinVoiceRoom(const std::string& name, const std::string& id, const std::string& channel) {
    // Stored before anything else, because OnUserLoggedIn and the rejoin after a pause read these
    // values back.
    userName = name;
    userId = id;
    roomId = channel;
    // A pending wait would end in a sign-out, which must not hit the room being joined now.
    if (m_CancellationTokenSource) {
        Log::Info("Nuullllllllll ::: HOSTED");
        CancelPendingWait();
    }
    if (IsSignedIn()) return JoinVoiceRoom(channel);
    Log::Info(std::string("<b>[HOSTED]</b> connecting hosted: ") + channel);
    ConnectChat(userId, userId);
}

// Joins again with the stored values. It gives up if one of them is blank or if the room is still
// marked to be left.
void HostedVoiceChat::JoinVoiceRoom() {
    VoiceService::JoinVoiceRoom();
    if (IsBlank(userName) || IsBlank(userId) || IsBlank(roomId)) {
        return Log::Info(
            std::string("<b>[HOSTED]</b> Cannot join voice room, userName, userId or roomId is null or empty."));
    }
    if (Contains(requestedToDisconnect, roomId)) {
        return Log::Info(std::string("<b>[HOSTED]</b> Already requested to disconnect from room: ") + roomId);
    }
    JoinVoiceRoom(userName, userId, roomId);
}

void HostedVoiceChat::ConnectChat(const std::string& id, const std::string& name) {
    if (IsMaxPlayerReach() || id.empty() || IsSignedIn()) return;
    const auto [host, port] = RelayAddress(m_ServerUri);
    m_Client->SetServer(host, port);
    // The relay takes the player to be whom the session ticket proves, and shows the name.
    m_Client->SignIn(Asset<BackendPlayerScriptableData>()->Value().SessionTicket(), name);
}

// An unknown number of players counts as 0 and so does not block a limit above it. With a limit of
// 100, 99 players online let one more in and 100 do not.
bool HostedVoiceChat::IsMaxPlayerReach() {
    const int count = m_Client->PlayersOnline().value_or(0);
    m_IsMaxReached = count >= m_TotalAllowedPlayers;
    if (m_IsMaxReached) {
        Log::Info(std::string("<b>[HOSTED]</b> Max player limit reached: ") + std::to_string(m_TotalAllowedPlayers) +
                  " Current online players: " + std::to_string(count));
    }
    return m_IsMaxReached;
}

void HostedVoiceChat::JoinVoiceRoom(const std::string& channel) {
    VoiceService::JoinVoiceRoom(channel);
    roomId = channel;
    // The request is noted even when the player is not signed in yet or the channel is already
    // active. OnChannelJoined takes the last entry as the room that is wanted.
    if (!Contains(requestedConnectingRooms, channel)) requestedConnectingRooms.push_back(channel);
    if (!IsSignedIn() || m_Client->IsChannelActive(channel)) return;
    Log::Info(std::string("<b>[HOSTED]</b> joining room: ") + channel);
    // Every join starts with the microphone off.
    m_Client->SetInputMuted(true);
    VoiceChatSettings settings = voiceChatSettings;
    m_Client->Join(channel, settings);
}

// A finished join has one of three outcomes: the room was given up meanwhile and is left again, it
// is still the wanted one and is announced, or a newer one has been asked for. If A and then B are
// requested before A is joined, the list ends in B, so A is left and B joined.
void HostedVoiceChat::OnChannelJoined(const std::string& channel) {
    Log::Info(std::string("<b>[HOSTED]</b> <color=yellow>Joined channel</color>: ") + channel);
    if (Contains(requestedToDisconnect, channel)) {
        DisconnectFromRoom(channel, false);
        // The mark is removed after the leave, so that none remains to end a later join of the
        // same room.
        std::erase(requestedToDisconnect, channel);
        return;
    }
    if (!Contains(connectedVoiceRooms, channel)) connectedVoiceRooms.push_back(channel);
    if (requestedConnectingRooms.empty() || requestedConnectingRooms.back() == channel) {
        m_Client->SetInputMuted(true);
        onConnectedToVoice.Invoke(channel);
        m_HostedParticipants.clear();
        roomId = channel;
        return;
    }
    // A newer channel has been asked for meanwhile.
    DisconnectFromRoom(channel, false);
    std::erase(connectedVoiceRooms, channel);
    // DisconnectFromRoom has taken this channel off the list, so the entry now at the back is the
    // newer request.
    if (!requestedConnectingRooms.empty()) JoinVoiceRoom(requestedConnectingRooms.back());
}

// Leaves one room and decides how the sign-out will follow: with waitForDisconnection the player
// stays signed in for a while, in case another room is joined. A room whose join is still under
// way is marked, and OnChannelJoined leaves it on arrival.
void HostedVoiceChat::DisconnectFromRoom(const std::string& channel, bool waitForDisconnection) {
    VoiceService::DisconnectFromRoom(channel, waitForDisconnection);
    // The flag is only raised here, so a call without a wait does not take back one that was asked
    // for earlier.
    if (!m_WaitForIsDisconnectFromChat) m_WaitForIsDisconnectFromChat = waitForDisconnection;
    // Only a join that is under way can complete later; a channel that was never asked for is not marked.
    const bool isJoining = Contains(requestedConnectingRooms, channel) && !Contains(connectedVoiceRooms, channel);
    // Must follow the reading of isJoining, which looks the channel up in this same list.
    std::erase(requestedConnectingRooms, channel);
    Log::Info(std::string("<b>[HOSTED]</b> Disconnecting from room: ") + channel);
    if (waitForDisconnection) {
        CancelPendingWait();
        // An empty handle records that a wait is due; OnChannelDisconnected starts the wait only
        // if it still finds the handle.
        m_CancellationTokenSource.emplace();
    }
    if (isJoining && !Contains(requestedToDisconnect, channel)) requestedToDisconnect.push_back(channel);
    try {
        if (IsSignedIn() && m_Client->IsChannelActive(channel)) m_Client->Leave(channel);
    } catch (const std::exception& error) {
        Log::Error(std::string("Error in hosted Disconnect") + error.what() + "\n\n");
    }
}

void HostedVoiceChat::DisconnectFromRoom() {
    VoiceService::DisconnectFromRoom();
    requestedConnectingRooms.clear();
    m_Client->LeaveAll();
}

// The lists and the participants are cleared for every leave, whoever caused it. The sign-out is
// considered only afterwards, and only when the player is signed in and no other channel is
// active.
void HostedVoiceChat::OnChannelDisconnected(const std::string& channel) {
    std::erase(requestedToDisconnect, channel);
    std::erase(connectedVoiceRooms, channel);
    ClearParticipants();
    Log::Info(std::string("<b>[HOSTED]</b> Leaved channel: ") + channel);
    onDisConnectedToVoice.Invoke(channel);
    if (!IsSignedIn()) {
        return Log::Info(
            "<b>[HOSTED]</b> Hosted is not logged in or no active channels found, disconnecting from chat.");
    }
    if (!m_Client->ActiveChannels().empty()) {
        return Log::Info(
            std::string("<b>[HOSTED]</b> Active channels still exist, not disconnecting from Hosted chat."));
    }
    if (!m_WaitForIsDisconnectFromChat) return DisconnectChat();
    // The handle is gone when a join has cancelled the wait, and the player then stays signed in.
    // Leaving A with a wait and asking for B before the leave is reported ends here.
    if (!m_CancellationTokenSource) return Log::Info(std::string("<b>[HOSTED]</b> Cancellation token source is null"));
    Log::Info(std::string("<b>[HOSTED]</b> Waiting for ") + std::to_string(waitForDisconnectSeconds) +
              " seconds before disconnecting from Hosted chat.");
    WaitForSecondsAsync({this,
                         [this] {
                             // The wait is over, so the handle goes and a later join finds nothing
                             // to cancel.
                             m_CancellationTokenSource.reset();
                             Log::Info(std::string("<b>[HOSTED]</b> Waited for ") +
                                       std::to_string(waitForDisconnectSeconds) +
                                       " seconds, disconnecting from Hosted chat.");
                             DisconnectChat();
                         }},
                        -1);
}

// A value of -1 stands for waitForDisconnectSeconds. The time is cut down to whole milliseconds,
// so 0.0256 becomes 0.025. The handle of the new wait is kept for CancelPendingWait.
void HostedVoiceChat::WaitForSecondsAsync(Action<> onCompleted, double seconds) {
    if (seconds == -1) seconds = waitForDisconnectSeconds;
    // Whole milliseconds, as the wait counts them.
    const double wait = std::trunc(seconds * 1000) / 1000;
    if (!m_CancellationTokenSource) m_CancellationTokenSource.emplace();
    *m_CancellationTokenSource = CallAfter(wait,
                                           {this,
                                            [this, onCompleted] {
                                                // Cleared before the callback, so that whatever the
                                                // callback sets off no longer counts as waiting.
                                                m_WaitForIsDisconnectFromChat = false;
                                                onCompleted();
                                            }},
                                           TimeKind::Real);
}

void HostedVoiceChat::DisconnectChat() {
    if (!IsSignedIn()) return;
    try {
        Log::Info(std::string("<b>[HOSTED]</b> Going To disconnect from Hosted chat."));
        m_Client->SignOut();
    } catch (const std::exception& error) {
        Log::Error(std::string("Error in hosted Disconnect") + error.what() + "\n\n");
    }
}

void HostedVoiceChat::ApplicationInBackground(bool pauseStatus) {
    // Only a pause that signs the player out asks for the rejoin on return.
    if (!pauseStatus || !IsSignedIn()) return;
    // Has to be set before the sign-out, because OnUserLoggedOut tells by it whether to rejoin.
    if (!m_IsAppInBackground) m_IsAppInBackground = true;
    DisconnectChat();
}

// An ordinary sign-out only clears the participants. One caused by a pause drops any older wait,
// which could sign the new session out, and starts a short one that ends in a rejoin with the
// stored values.
void HostedVoiceChat::OnUserLoggedOut() {
    if (!m_IsAppInBackground) {
        Log::Info(std::string("<b>[HOSTED]</b> User disconnected from Hosted."));
        return ClearParticipants();
    }
    CancelPendingWait();
    Log::Info(std::string("<b>[HOSTED]</b> Application is in background, waiting for ") +
              fmt::format("{}", RejoinSeconds) + " seconds before rejoining Hosted chat.");
    m_CancellationTokenSource.emplace();
    WaitForSecondsAsync({this,
                         [this] {
                             // Dropped before the rejoin, which would otherwise take this finished
                             // wait for a pending one.
                             m_CancellationTokenSource.reset();
                             JoinVoiceRoom();
                         }},
                        RejoinSeconds);
    // Each pause gives one rejoin; the next sign-out is an ordinary one unless another pause sets
    // the flag.
    m_IsAppInBackground = false;
    Log::Info(std::string("<b>[HOSTED]</b> Application is back to foreground, rejoining Hosted chat."));
    ClearParticipants();
}

// The second stage of a join: the stored room is requested again, now that the player is signed
// in. With no room stored, the player is signed in without a channel.
void HostedVoiceChat::OnUserLoggedIn() {
    m_HasToldFull = false;
    m_HostedParticipants.clear();
    if (!IsBlank(roomId)) JoinVoiceRoom(userName, userId, roomId);
}

void HostedVoiceChat::OnParticipantAdded(const std::string&, const VoiceParticipant& participant) {
    // Kept by player id, so a second report of the same player replaces the first. One who is
    // already speaking on arrival is passed on as a change of speech.
    m_HostedParticipants[participant.playerId] = participant;
    if (participant.isSpeechDetected) OnUserSpeaking(participant.playerId, true);
}

void HostedVoiceChat::OnParticipantRemoved(const std::string&, const std::string& playerId) {
    m_HostedParticipants.erase(playerId);
    // One who leaves while speaking speaks no more.
    if (Contains(m_UserSpeaking, playerId)) OnUserSpeaking(playerId, false);
}

// Listeners hear of it only if somebody was speaking, and then receive the empty list.
void HostedVoiceChat::ClearParticipants() {
    m_HostedParticipants.clear();
    if (m_UserSpeaking.empty()) return;
    m_UserSpeaking.clear();
    onUserSpeaking.Invoke(m_UserSpeaking);
}

// Listeners get the whole list of speakers, in the order in which they began, not just the change.
// A repeated report adds no second entry but is still passed on.
void HostedVoiceChat::OnUserSpeaking(const std::string& playerId, bool speaking) {
    if (speaking && !Contains(m_UserSpeaking, playerId)) m_UserSpeaking.push_back(playerId);
    if (!speaking) std::erase(m_UserSpeaking, playerId);
    onUserSpeaking.Invoke(m_UserSpeaking);
}

void HostedVoiceChat::MutePlayer(const std::string& playerId, bool mute) {
    VoiceService::MutePlayer(playerId, mute);
    if (playerId.empty()) return;
    Log::Info(std::string("<b>[HOSTED]</b> Mute player: ") + playerId + " isMute: " + (mute ? "True" : "False"));
    m_Client->SetParticipantMuted(playerId, mute);
}

// Silences what the player hears; the microphone is handled by MuteMicrophone.
void HostedVoiceChat::MuteAll(bool mute) {
    VoiceService::MuteAll(mute);
    m_Client->SetOutputMuted(mute);
}

// Muting takes effect at once, but unmuting waits for the callback of the permission request, and
// until then the client's input stays as it was.
void HostedVoiceChat::MuteMicrophone(bool mute) {
    VoiceService::MuteMicrophone(mute);
    if (mute) return m_Client->SetInputMuted(true);
    CheckAndRequestToMicPermission({this, [this] {
                                        Log::Info(std::string("<b>[HOSTED]</b> Unmuting input device"));
                                        m_Client->SetInputMuted(false);
                                    }});
}

// The limit is read at the next sign-in; setting it does not sign out a player who is already
// connected.
void HostedVoiceChat::SetMaxVoiceChatUsers(int maxUsers) {
    VoiceService::SetMaxVoiceChatUsers(maxUsers);
    m_TotalAllowedPlayers = maxUsers;
}

}  // namespace NORV::Velkor
