// Lines that call the chat's services as its screens do, and what the chat ticker of the home screen shows.
#include <algorithm>
#include <cmath>
#include <map>

#include "core/data/player_config.h"
#include "core/data/user_ban_data.h"
#include "driver/driver.h"
#include "platform/base/contrast.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "social/data/chat_events.h"
#include "social/data/in_app_chat_service.h"
#include "social/data/party_service.h"
#include "ui/framework/kit/style.h"
#include "ui/screens/chat/global_chat.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/home/mini_chat_view.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Looked up anew on each call, so no probe or command keeps a reference to the service between two
// lines of a scenario.
InAppChatService& Chat() {
    return Asset<InAppChatServiceData>()->Service();
}

// The probes "party.members" and "party.leads" test the asset's Value() before they come here, so
// that they have an answer while it is empty.
PartyService& Party() {
    return Asset<PartyServiceData>()->Service();
}

// The template argument decides the message's real type, which the returned base pointer hides and
// TextsOf later recovers by dynamic_cast. Only the text is filled in here.
template <class Message>
ChatMessagePtr TextMessage(const std::string& text) {
    const auto message = std::make_shared<Message>();
    message->message = text;
    return message;
}

/// The lines of other players.
template <class Message>
Driver::Value TextsOf(const ChatMessageLists& lists) {
    // An explicit array, so that a chat without any matching line gives an empty list.
    Driver::Value texts = Driver::Value::array();
    // The lists of all keys are joined into one, in the container's order, so the answer does not
    // tell which key a line came from.
    for (const auto& [key, messages] : lists) {
        for (const ChatMessagePtr& message : messages) {
            // The cast gives null for a message of another type, which is then skipped just as the
            // player's own lines are.
            const auto* line = dynamic_cast<const Message*>(message.get());
            if (line && !line->isMineMessage) texts.push_back(line->message);
        }
    }
    return texts;
}

/// Null until the home screen has been made.
const Text* Ticker() {
    // Each step passes a null on to the next, so a missing main UI, home view or ticker component
    // ends as null here. The raw pointer does not keep the text alive: use it at once, as the
    // probes do, and do not store it.
    const Ref<MainUIManager> main = MainUI();
    const Ref<HomeView> home = main ? main->GetView<HomeView>() : nullptr;
    const Ref<MiniChatView> ticker = home ? home->GetComponent<MiniChatView>() : nullptr;
    return ticker ? ticker->lastGlobalChat.Get() : nullptr;
}

/// An announcement of this player's challenge room on "Global", as the challenge screen sends it: "invite MODE",
/// "accepted" or "closed", then the room's name.
void AnnounceChallenge(const Words& words) {
    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    const auto notice = std::make_shared<ChannelAnnouncementMessage>();
    notice->senderId = player.playerBackendId;
    notice->senderName = player.playerName;
    notice->msgTime = Clock::UtcNow();
    notice->playerTagData = ToJson(player.playerTagData);
    const std::string kind = words.Text(0);
    // The position of the room's name depends on the kind: "invite StreetRace Room7" has it as
    // word 2, "accepted Room7" as word 1.
    if (kind == "invite") {
        // A table, because the message cannot be derived from the mode's name: "ClimbingChallenge"
        // goes with "Join Climbing Race Message". An unknown mode throws before anything is sent.
        static const std::map<std::string, std::string> Invitations = {
            {"StreetRace", "Join Street Race Message"},
            {"ClimbingChallenge", "Join Climbing Race Message"},
            {"DriftPoint", "Join Drift Point Message"},
            {"RandomPoint", "Join Random Point Message"}};
        const auto invitation = Invitations.find(words.Text(1));
        if (invitation == Invitations.end()) throw ScenarioFailure("there is no such challenge mode");
        notice->SetAnnouncementMessage(ChallengeRoomInviteConfig{.roomName = words.Text(2),
                                                                 .inviteMsg = invitation->second,
                                                                 .avatarUrl = player.profileAvatarUrl,
                                                                 .challengeModeType = words.Text(1)});
    } else if (kind == "accepted") {
        notice->SetAnnouncementMessage(
            ChallengeRoomAcceptedConfig{.roomName = words.Text(1), .avatarUrl = player.profileAvatarUrl});
    } else {
        notice->SetAnnouncementMessage(ChallengeRoomClosedConfig{.roomName = words.Text(1)});
    }
    // All kinds leave through this one event, the same that "chat say" raises, but with the global
    // channel fixed and with the third field set, which "chat say" leaves at its default.
    Asset<SendChannelMessageScriptableEvent>()->Raise({Constant::GlobalChannel, notice, true});
}

/// Each challenge announcement that the chat list shows: its mode and its look, "invite", "accepted" or "closed", and
/// whether the mode's picture is missing.
Driver::Value ShownChallenges() {
    Driver::Value shown = Driver::Value::array();
    for (const Ref<ChannelAnnouncementItem>& item : Scenes::FindAll<ChannelAnnouncementItem>()) {
        // An announcement item whose challenge part is hidden shows no challenge, so it adds no
        // entry.
        if (!item->challengeAnnouncementContent->IsActive()) continue;
        // The look is read from the parts that are active, in this order: the join button wins
        // over the opponent's part, and "closed" is what remains when neither is active. A full
        // entry reads, for example, "StreetRace accepted without picture".
        const char* look = item->joinChallengeButton->Object().IsActive() ? "invite"
                           : item->opponentParent->IsActive()             ? "accepted"
                                                                          : "closed";
        const bool hasPicture = item->challengeImage->GetSprite() != nullptr;
        shown.push_back(item->ShownChallengeMode() + " " + look + (hasPicture ? "" : " without picture"));
    }
    return shown;
}

/// The least contrast of a sender's name on the chat's lines on screen against the panel that it lies on, to a tenth;
/// 21 while none shows.
double LeastNameContrast() {
    // 21 is the contrast of black on white, the top of the usual scale, so as the start of a
    // minimum it gives way to any lower ratio.
    double least = 21;
    for (const Ref<FillGlobalChatItem>& item : Scenes::FindAll<FillGlobalChatItem>()) {
        if (!item->IsActiveAndEnabled() || !item->playerName || !item->playerName->IsActiveAndEnabled()) continue;
        least = std::min<double>(least, ContrastRatio(item->playerName->GetColor(), Kit::Palette::Panel));
    }
    // Rounded down, not to the nearest tenth, so that a value just under a limit cannot appear to
    // reach it: 4.48 becomes 44.8, then 44, then 4.4, where rounding would give 4.5.
    return std::floor(least * 10) / 10;
}

/// The least contrast of the words on the chat's lines on screen against any part of the bubble that they lie on, as
/// it shows over the line's card and the panel, to a tenth; 21 while no bubble shows.
double LeastWordsContrast() {
    double least = 21;
    for (const Ref<FillGlobalChatItem>& item : Scenes::FindAll<FillGlobalChatItem>()) {
        if (!item->IsActiveAndEnabled() || !item->chatBubbleParent->IsActive()) continue;
        const Ref<Image> card = item->chatBubbleParent->GetComponent<Image>();
        // The panel is made opaque first, so that what lies beneath the bubble is a solid colour.
        // One value serves all the plates of this line.
        const Color beneath = Over(card->GetColor(), Kit::Palette::Panel.WithAlpha(1));
        for (const Ref<SceneObject>& plate : item->chatBubbleParent->Children()) {
            // Plates are found by the start of their name, so a plate renamed to something else
            // would silently drop out of the measurement.
            if (!plate->IsActive() || !plate->Name().starts_with("ChatBubble")) continue;
            const Ref<Image> look = plate->GetComponent<Image>();
            // Each stop is tinted by the image's own colour and laid over what is beneath before
            // it is compared. Only the stops are measured, not the blends between them, and a
            // plate without stops adds nothing.
            for (const ColorStop& stop : look->GetGradient().stops) {
                const Color shown = Over(look->GetColor() * stop.color, beneath);
                least = std::min<double>(least, ContrastRatio(item->playerMessage->GetColor(), shown));
            }
        }
    }
    return std::floor(least * 10) / 10;
}

/// The senders' names on the chat's lines on screen that are cut short or drawn smaller than their size.
Driver::Value SqueezedNames() {
    Driver::Value squeezed = Driver::Value::array();
    for (const Ref<FillGlobalChatItem>& item : Scenes::FindAll<FillGlobalChatItem>()) {
        const Ref<Text>& name = item->playerName;
        if (!item->IsActiveAndEnabled() || !name || !name->IsActiveAndEnabled()) continue;
        // Either sign is enough: a name set at size 24 but drawn at 20 is listed even if all its
        // letters show, while one drawn at 24 and not cut is left out.
        if (name->IsCut() || name->ShownFontSize() < name->FontSize()) squeezed.push_back(name->GetText());
    }
    return squeezed;
}

}  // namespace

void AddChatProbes(Driver& driver) {
    driver.AddCommand("chat join",
                      [](const Words& words) { Chat().JoinChannel(words.Text(0), {.historyToRetrieve = 30}); });
    driver.AddCommand("chat say", [](const Words& words) {
        Asset<SendChannelMessageScriptableEvent>()->Raise(
            {words.Text(0), TextMessage<ChannelTextMessage>(words.Text(1))});
    });
    driver.AddCommand("chat whisper", [](const Words& words) {
        Asset<SendPrivateMessageScriptableEvent>()->Raise(
            {words.Text(0), TextMessage<PrivateTextMessage>(words.Text(1))});
    });
    // The presence probe is added only when this command runs, so a scenario must follow a player
    // before it reads "chat.presence". The probe keeps its own copy of the id, because it is read
    // after the command's words are done with.
    driver.AddCommand("chat follow", [&driver](const Words& words) {
        Asset(Events::AddFriendToChatServer)->Raise(words.Text(0));
        driver.AddProbe("chat.presence", [id = words.Text(0)] {
            const FriendStatus* status = Chat().GetFriendStatus(id);
            // Empty text means that the service has no status for this id, which differs from any
            // named status.
            return status ? EnumName(status->statusCode) : "";
        });
    });
    driver.AddCommand("party invite", [](const Words& words) { Party().InviteUser(words.Text(0), "{}"); });
    driver.AddCommand("party leave", [](const Words&) { Party().LeaveParty(); });
    driver.AddCommand("chat announce", AnnounceChallenge);
    driver.AddProbe("chat.challenges", ShownChallenges);

    driver.AddProbe("chat.connected", [] { return Chat().IsConnected(); });
    // The message type must suit the list that is read: with the wrong one each cast would fail
    // and the probe would give an empty list, not an error.
    driver.AddProbe("chat.channelTexts", [] { return TextsOf<ChannelTextMessage>(Asset(ChannelChatData)->Value()); });
    driver.AddProbe("chat.privateTexts", [] { return TextsOf<PrivateTextMessage>(Asset(PrivateChatData)->Value()); });
    driver.AddProbe("party.members", [] { return Asset<PartyServiceData>()->Value() ? Party().members.size() : 0; });
    driver.AddProbe("chat.bans", [] {
        Driver::Value bans = Driver::Value::array();
        for (const ModuleBanStatus& ban : Asset<UserBanScriptableData>()->Value().moduleBanStatusList) {
            bans.push_back(ban.moduleBanType);
        }
        return bans;
    });
    // Empty text stands both for a ticker that does not exist yet and for one that shows nothing.
    driver.AddProbe("chat.ticker", [] { return Ticker() ? Ticker()->GetText() : ""; });
    driver.AddProbe("chat.name_contrast", LeastNameContrast);
    driver.AddProbe("chat.squeezed_names", SqueezedNames);
    driver.AddProbe("chat.words_contrast", LeastWordsContrast);
    driver.AddProbe("chat.tickerColor", [] { return Ticker() ? Ticker()->GetColor().ToHex() : ""; });
    // The test of Value() comes first and stops the evaluation, so without a party service the
    // answer is false and Party() is not called.
    driver.AddProbe("party.leads", [] { return Asset<PartyServiceData>()->Value() && Party().IsImLeader(); });
}

}  // namespace NORV::Testing
