/*
 * Runs the global chat from the input box to the list of cells. A sent line is checked and raised
 * as an event, while incoming messages reach GlobalChatHandler, which gathers them for a moment
 * and then updates its scroll list. The list asks ProvideData for cells, and each GlobalChatItem
 * holds one child that suits its message: a sender line, a receiver line or an announcement. Cells
 * and their children are reused, so InitializeItem has to reset what the previous message left
 * behind. A ban notice or a closed or accepted challenge also reaches back to messages already
 * shown, through the handler's map of cells.
 */
#include "ui/screens/chat/global_chat.h"

#include <regex>

#include "backend/data/remote_settings.h"
#include "core/base/localization_util.h"
#include "core/data/player_config.h"
#include "core/data/user_ban_data.h"
#include "core/utility/user_input_util.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/inventory_information.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/mission.h"
#include "gameplay/missions/data/mission_actions.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "online/room_service/relay_scene_service.h"
#include "platform/base/text.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "platform/input/clipboard.h"
#include "social/data/bad_word_data.h"
#include "social/data/banned_users_data.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/chat_events.h"
#include "social/data/in_app_chat_service.h"
#include "social/data/party_service.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/chat/chat_player_card.h"
#include "ui/screens/chat/chat_views.h"
#include "ui/screens/chat/message_age.h"
#include "ui/screens/lobby/lobby_views.h"
#include "ui/screens/moderation/moderation_views.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

void ShowError(std::string_view key) {
    GlobalUI()->ShowToastMessageView(key, MessageType::Error);
}

// Empty and unreadable tag data both give nullopt, so one malformed message costs its sender the
// badge and custom look but is still shown. Only JsonError is caught here.
std::optional<PlayerTagData> ParseTagData(const std::string& json) {
    if (json.empty()) return std::nullopt;
    try {
        return FromJson<PlayerTagData>(json);
    } catch (const JsonError& error) {
        Log::Warning("A chat message carries unreadable tag data: {0}", error.what());
        return std::nullopt;
    }
}

// Writes the age and also hands back hasCrossedMinute, which the timer routine passes to
// MessageAgeRefreshSeconds to choose its next wait. The flag therefore has to be refreshed
// together with the label.
void SetAge(Text& label, DateTime sentAt, const LocalizedString& minAgo, const LocalizedString& secAgo,
            bool& hasCrossedMinute) {
    MessageAge age = GetMessageAge(sentAt, DateTime::UtcNow(), minAgo, secAgo);
    hasCrossedMinute = age.hasCrossedMinute;
    label.SetText(age.text);
}

}  // namespace

// Sending

void GlobalChatTabView::OnStart() {
    VelkorBaseView::OnStart();
    const GameSettings& settings = Asset<RemoteSettingsData>()->remoteSettings.gameSettings;
    // The input field takes its limits from the remote settings here, once at start. IsValidChat
    // checks line breaks again at sending, against the settings as they are then.
    messageText->characterLimit = settings.maxAllowedChatCharacters;
    messageText->multiLine = settings.allowMultilineChat;
}

// With multiline chat off, one break or tab is enough to refuse the text. With it on, the
// non-empty lines are counted against multiLineMaxLines.
bool GlobalChatTabView::IsValidChat(const std::string& text, const GameSettings& settings) {
    if (!settings.allowMultilineChat) {
        // Matches real control characters as well as the typed two-character forms, a backslash
        // followed by n, r or t. The text "a\nb" is refused whether it holds a true line break or
        // those two typed characters.
        static const std::regex breaks(R"([\r\n\t]|\\n|\\r|\\t)");
        return !std::regex_search(text, breaks);
    }
    std::string lines = std::regex_replace(text, std::regex(R"(\\r)"), "\n");
    lines = std::regex_replace(lines, std::regex(R"(\\n)"), "\n");
    int count = 0;
    // Blank lines are free: "a", an empty line and "b" count as 2. With a maximum of 2 that text
    // passes, and a third line with text in it would make it fail.
    for (const std::string& line : Split(lines, '\n')) count += line.empty() ? 0 : 1;
    return count <= settings.multiLineMaxLines;
}

// Checks the text in a fixed order: blank, line breaks, repetition, chat ban. The first failed
// check ends the call and leaves the typed text in the field for the player to edit; a blank text
// is dropped without a toast.
void GlobalChatTabView::OnSendChatMessage() {
    const std::string text = UserInputUtil::ReCorrectText(messageText->GetText(), 3);
    if (IsBlank(text)) return;
    if (!IsValidChat(text, Asset<RemoteSettingsData>()->remoteSettings.gameSettings)) {
        return ShowError("INVALID MESSAGE.");
    }
    // Compares the corrected text with the last one sent, exactly and one step back. "hi" followed
    // by "hi" is refused, while "hi", "hello", "hi" goes through.
    if (text == m_LastMessage) return ShowError("Repeated Message Error");
    const auto& bans = Asset<UserBanScriptableData>()->Value().moduleBanStatusList;
    const bool isChatBanned = std::ranges::any_of(
        bans, [](const ModuleBanStatus& ban) { return ban.moduleBanType == EnumName(ModuleBanType::ChatBan); });
    if (isChatBanned) return ShowError("You have been banned from using chat!");

    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    const auto message = std::make_shared<ChannelTextMessage>();
    message->message = text;
    message->senderId = player.playerBackendId;
    message->senderName = player.playerName;
    // The tag data travels as JSON inside the message; receivers turn it back with ParseTagData to
    // choose the badge, the profile and the bubble.
    message->playerTagData = ToJson(player.playerTagData);
    message->avatarUrl = player.profileAvatarUrl;
    message->msgTime = DateTime::UtcNow();
    Asset<SendChannelMessageScriptableEvent>()->Raise({Constant::GlobalChannel, message, false});
    Asset<SendChannelMiniMessageEvent>()->Raise({Constant::MiniGlobalChannel, text});
    // Remembered only after the message has been raised, so a text refused above does not count as
    // a repetition on the next try.
    m_LastMessage = text;
    messageText->SetText("");
    ReportMissionActions<SendMessageInChatMissionAction>();
}

// A player's message

void FillGlobalChatItem::InitializeItem(const ChatMessagePtr& message) {
    m_ChatMessage = message;
    // Hidden first because a reused item may still show the previous sender's badge, and the code
    // below turns it on only for readable tag data with a career.
    careerBadgeIcon->Object().SetActive(false);
    if (const auto* text = dynamic_cast<const ChannelTextMessage*>(message.get())) {
        textMessageRect->SetActive(true);
        roomInviteRect->SetActive(false);
        const std::string shown =
            Asset<BadWordData>()->GetBadWordFilteredString(UserInputUtil::ReCorrectText(text->message, 3));
        playerMessage->SetText(shown);
        // Length is counted in code points, not bytes, so that accented or non-Latin letters count
        // once. "où?" is 4 bytes in UTF-8 but 3 code points, so it gets ShortMessageWidth; "hello"
        // has 5 and gets no minimum.
        playerMessage->Rectangle().EditHints().minSize.x = ToUtf32(shown).size() < 4 ? ShortMessageWidth : 0;
    } else if (const auto* invite = dynamic_cast<const ChannelRoomInviteMessage*>(message.get())) {
        textMessageRect->SetActive(false);
        roomInviteRect->SetActive(true);
        roomNameText->SetText(Localized("Room Name") + " : " + invite->roomName);
        m_RoomName = invite->roomName;
        roomInviteMessageText->SetText(LocalizationUtil::GetLocalizationValue(invite->inviteMsg));
    }

    const std::optional<PlayerTagData> tagData = ParseTagData(message->playerTagData);
    m_HasPlayerTagData = tagData.has_value();
    // Falls back to a default value so that the previous sender's chatBubble cannot carry over to
    // a message without tag data.
    m_PlayerTagData = tagData.value_or(PlayerTagData{});
    if (m_HasPlayerTagData) {
        careerBadgeIcon->SetBadgeItem(m_PlayerTagData);
        careerBadgeIcon->Object().SetActive(m_PlayerTagData.careerType != 0);
    }
    if (playerName) playerName->SetText(ShownPlayerName(message->senderName));
    if (playerId) playerId->SetText("#" + message->senderId);

    messageTime->SetText(GetMessageDuration(message->msgTime));
    // The old timer is stopped before its handle is overwritten; otherwise a reused item could
    // keep an earlier routine running beside the new one.
    m_MessageTimer.Stop();
    Object().SetActive(true);
    if (Object().IsActive()) m_MessageTimer = StartRoutine(ShowMessageTimer());
}

// Besides returning the text it updates m_HasMessageCrossedMinute, on which the pause in
// ShowMessageTimer depends. A message sent on 5 March starts with "05/03 - ", followed by its age.
std::string FillGlobalChatItem::GetMessageDuration(DateTime sentAt) {
    MessageAge age = GetMessageAge(sentAt, DateTime::UtcNow(), minAgoMessage, secAgoMessage);
    m_HasMessageCrossedMinute = age.hasCrossedMinute;
    return sentAt.ToString("dd/MM") + " - " + age.text;
}

Routine FillGlobalChatItem::ShowMessageTimer() {
    // The message is read afresh on each pass, and the loop ends by itself once the item has none.
    // The wait is worked out after the label is written, so it follows the flag just set.
    while (m_ChatMessage) {
        messageTime->SetText(GetMessageDuration(m_ChatMessage->msgTime));
        co_await Seconds(MessageAgeRefreshSeconds(m_HasMessageCrossedMinute));
    }
}

void FillGlobalChatItem::OnDisable() {
    m_MessageTimer.Stop();
}

// Looks for a bubble in three steps: the one named by the sender's tag, then the first config of
// the default type, then the first in the list. An unknown tag id thus still gets a bubble, and
// null comes back for an empty list, which LoadChatBubble checks.
const ChatBubbleConfig* FillGlobalChatItem::FindChatBubbleConfig() const {
    const auto& configs = Asset<ChatBubbleData>()->ChatBubbleInventoryConfigs();
    const std::string& tagId = m_PlayerTagData.chatBubble;
    if (m_HasPlayerTagData && !tagId.empty() && tagId != DefaultTagId) {
        for (const auto& config : configs) {
            if (config && config->tagId == tagId) return config.get();
        }
    }
    for (const auto& config : configs) {
        if (dynamic_cast<const DefaultChatBubbleConfig*>(config.get())) return config.get();
    }
    return configs.empty() ? nullptr : configs.front().get();
}

// Drops the load handle as well as the finished object. Emptying both members lets the next
// LoadChatBubble start with no trace of the former bubble.
void FillGlobalChatItem::ReleaseChatBubble() {
    m_ChatBubbleLoad.Release();
    m_ChatBubbleLoad = {};
    if (m_CurrentChatBubble) m_CurrentChatBubble->Destroy();
    m_CurrentChatBubble = {};
}

// A colour is applied to all three texts; nullopt brings back the colours of the layout.
void FillGlobalChatItem::SetTextColors(std::optional<Color> onBubble) {
    const std::array<Ref<Text>, 3> texts = {playerMessage, roomNameText, roomInviteMessageText};
    // The layout's colours are saved on the first call, before anything is overwritten. That call
    // must come before a bubble colour is applied, which LoadChatBubble ensures by passing nullopt
    // first; otherwise the bubble's colour would be stored as the original.
    if (!m_LayoutTextColors) {
        m_LayoutTextColors.emplace();
        for (size_t i = 0; i < texts.size(); ++i) (*m_LayoutTextColors)[i] = texts[i]->GetColor();
    }
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetColor(onBubble.value_or((*m_LayoutTextColors)[i]));
}

// Sets the sender's profile and starts loading the bubble behind the text. The load finishes
// later, by which time the item may already show another message, so the callback compares its
// result with the current handle.
void FillGlobalChatItem::LoadChatBubble() {
    ReleaseChatBubble();
    if (!m_ChatMessage) return;
    const bool isInvite = m_ChatMessage->messageType == ChatMessageType::ChannelRoomInviteMessage;
    const auto* text = dynamic_cast<const ChannelTextMessage*>(m_ChatMessage.get());
    const auto* invite = dynamic_cast<const ChannelRoomInviteMessage*>(m_ChatMessage.get());
    // The sender name at the end only gives the reference a string to bind to. When the message is
    // neither a text nor an invitation, SetProfile below gets an empty string instead.
    const std::string& avatarUrl = text ? text->avatarUrl : invite ? invite->avatarUrl : m_ChatMessage->senderName;
    baseProfileModel->SetProfile(m_ChatMessage->senderId, m_HasPlayerTagData ? &m_PlayerTagData : nullptr,
                                 text || invite ? avatarUrl : std::string());
    const Ref<SceneObject> parent = isInvite ? roomInviteBubbleParent : chatBubbleParent;

    // Back to the layout's colours until the bubble is there. If no config is found, the key is
    // empty or the load fails, the text stays readable in these colours.
    SetTextColors(std::nullopt);
    const ChatBubbleConfig* config = FindChatBubbleConfig();
    if (!config) return;
    const bool isMine = m_ChatMessage->isMineMessage;
    // Two choices pick one of four looks: invitation or text, mine or someone else's. My own room
    // invitation, for example, takes senderRoomInvitation.
    const AssetReference& look = isInvite ? (isMine ? config->senderRoomInvitation : config->receiverRoomInvitation)
                                          : (isMine ? config->senderChatMessage : config->receiverChatMessage);
    if (look.key.empty()) return;
    // Copied into the callback because the config pointer belongs to the asset and is not kept
    // until the load ends.
    const Color textColor = config->textColor;
    m_ChatBubbleLoad = Catalogue::InstantiateAsync(this, look, Placement(parent));
    const InstanceHandle requested = m_ChatBubbleLoad;
    m_ChatBubbleLoad.OnCompleted({this, [this, requested, textColor](const InstanceHandle& load) {
                                      // A bubble asked for before the last one is not wanted any more.
                                      if (!load.Succeeded()) {
                                          return Log::Error("Something went wrong in loading chat bubble");
                                      }
                                      // Suppose bubble A is requested and then, after the item is
                                      // reused, bubble B. When A arrives its result differs from
                                      // that of the current handle, so A is released and neither
                                      // the object nor the text colour of B is disturbed.
                                      if (m_ChatBubbleLoad.Result() != load.Result()) return load.Release();
                                      m_CurrentChatBubble = load.Result();
                                      m_CurrentChatBubble->SetActive(true);
                                      SetTextColors(textColor);
                                  }});
}

// The player card is one object shared by the lines of the list, so an open card is closed through
// OnSelectItem before it is filled with this sender.
void FillGlobalChatItem::OnPlayerProfile() {
    OnSelectItem();
    if (!globalChatPlayerProfile) return;
    globalChatPlayerProfile->InitializeItem(m_ChatMessage, senderPicture, words);
}

void FillGlobalChatItem::OnSelectItem() {
    if (globalChatPlayerProfile && globalChatPlayerProfile->Object().IsActive()) globalChatPlayerProfile->OnBack();
}

void FillGlobalChatItem::OnCopyPlayerId() {
    if (!m_ChatMessage) return;
    // Copies the bare id, without the "#" that the label puts in front of it.
    Clipboard::Write(m_ChatMessage->senderId);
    GlobalUI()->ShowToastMessageView("Player Id Copied", MessageType::Information);
}

void FillGlobalChatItem::OnBan() {
    if (!m_ChatMessage) return;
    ViewManagerOf(ViewLayer::Global)
        ->ShowView<BanView>(BanViewData{.banViewType = BanViewType::BanPopup, .chatMessage = m_ChatMessage});
}

// Joins the room of an invitation. The answer comes through two callbacks on the room service, and
// both of them lower the processing state raised here.
void FillGlobalChatItem::OnJoinRoomButton() {
    if (m_RoomName.empty()) return;
    // The value is tested before Service() is used, so a player without party data simply passes
    // this check.
    if (Asset<PartyServiceData>()->Value() && Asset<PartyServiceData>()->Service().IsInParty()) {
        return GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"),
                                           Localized("Party Restriction for Room Joining"));
    }
    RelayRoomService* rooms = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>();
    if (!rooms) return OnRoomJoinFail();
    // The flag and both callbacks are set before JoinRoom, so an answer that comes at once still
    // finds them. Assigning the callbacks replaces those of an item that asked earlier.
    m_IsJoining = true;
    rooms->onRoomJoined = {this, &FillGlobalChatItem::OnRoomJoined};
    rooms->onRoomJoinFail = {this, &FillGlobalChatItem::OnRoomJoinFail};
    Asset(Events::Processing)->Raise(true);
    // A shared room is a public one: it has no password.
    Asset<RelayNetworkService>()->JoinRoom(m_RoomName, "");
}

void FillGlobalChatItem::OnRoomJoined(bool isStarted) {
    // Tests and clears the flag in one step: an answer this item did not ask for, or a second
    // answer to the same request, does nothing.
    if (!std::exchange(m_IsJoining, false)) return;
    ViewManagerOf(ViewLayer::Global)->HideView<ChatView>();
    // A room whose game has already started needs no waiting list of players, so only the chat is
    // hidden in that case.
    if (!isStarted) ViewManagerOf(ViewLayer::Main)->ShowView<PlayersInRoomView>();
    Asset(Events::Processing)->Raise(false);
}

// Also called directly when there is no room service, before m_IsJoining is set, so it does not
// depend on that flag.
void FillGlobalChatItem::OnRoomJoinFail() {
    m_IsJoining = false;
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"), Localized("Join fail. Try Again."));
}

// An announcement

std::string PlayerBanMessage(const AnnouncementUserBannedConfig& config) {
    const bool isAdminFirst = LocalizationUtil::GetLanguageCode() == Localization::English &&
                              (LocalizationUtil::HasArabicCharacters(config.bannedPlayerName) ||
                               LocalizationUtil::HasArabicCharacters(config.adminName));
    const std::string banned = ShownPlayerName(config.bannedPlayerName), admin = ShownPlayerName(config.adminName);
    return isAdminFirst ? LocalizedDynamic("Player Ban Message", admin, banned, config.adminId)
                        : LocalizedDynamic("Player Ban Message", banned, admin, config.adminId);
}

// Hides all parts, then turns on those of the announcement's type. If the payload is absent or of
// another kind, the known types break out early and leave their content hidden.
void ChannelAnnouncementItem::InitializeItem(const ChatMessagePtr& message, GlobalChatHandler* handler) {
    // A non-empty id means the previous message was a donation whose picture is still held. It has
    // to be let go before m_GiftPicture can be assigned again.
    if (!m_ItemRewardId.empty()) LetGoOfPicture(m_GiftPicture);
    m_ItemRewardId.clear();
    m_ChatMessage = message;
    // The timer writes through this reference, so it must point at a label for all types. The
    // engine notice keeps this value, and the other cases replace it with the label of their own
    // layout.
    m_SelectedAnnouncementTime = engineMessageTime;
    for (const Ref<SceneObject>& part :
         {bannedAnnouncementContent, engineAnnouncementContent, donationAnnouncementContent,
          challengeAnnouncementContent, updateVersionDefaultContent, userBannedIcon, upgradedEngineIcon,
          downgradeEngineIcon}) {
        part->SetActive(false);
    }
    baseProfileModel->Object().SetActive(false);

    // The cast to a reference throws std::bad_cast for another message class. GlobalChatItem calls
    // this only for messages whose type is ChannelAnnouncementMessage.
    const auto& announcement = dynamic_cast<const ChannelAnnouncementMessage&>(*message);
    const std::optional<ChannelAnnouncementConfig> config = announcement.GetAnnouncementMessage();
    const std::optional<PlayerTagData> tagData = ParseTagData(message->playerTagData);
    const PlayerTagData* tag = tagData ? &*tagData : nullptr;
    const auto showDefault = [this] {
        updateVersionDefaultContent->SetActive(true);
        m_SelectedAnnouncementTime = updateVersionDefaultTime;
    };

    switch (announcement.announcementType) {
        case ChannelAnnouncementType::UserBanned: {
            m_SelectedAnnouncementTime = bannedMessageTime;
            const auto* banned = config ? std::get_if<AnnouncementUserBannedConfig>(&*config) : nullptr;
            if (!banned) break;
            // Showing the notice is what replaces the banned player's lines. The handler redraws
            // text cells only, and those do not call back into it, so this does not recurse.
            if (handler) handler->AddUserBannedAnnouncement(banned->bannedUserId, announcement);
            if (tag) {
                baseProfileModel->Object().SetActive(true);
                baseProfileModel->SetProfile(banned->bannedUserId, tag, banned->bannedAvatarUrl);
            }
            bannedAnnouncementMessage->SetText(PlayerBanMessage(*banned));
            userBannedIcon->SetActive(true);
            bannedAnnouncementContent->SetActive(true);
            break;
        }
        case ChannelAnnouncementType::EngineUpgradeAnnouncement: {
            const auto* engine = config ? std::get_if<AnnouncementUpgradeEngine>(&*config) : nullptr;
            if (!engine) break;
            if (tag) {
                baseProfileModel->Object().SetActive(true);
                baseProfileModel->SetProfile(message->senderId, tag, engine->avatarUrl);
            }
            (engine->isEngineUpgraded ? upgradedEngineIcon : downgradeEngineIcon)->SetActive(true);
            engineAnnouncementMessage->SetText(
                LocalizedDynamic(engine->isEngineUpgraded ? "Chat Engine Success Message" : "Chat Engine Fail Message",
                                 ShownPlayerName(engine->playerName), std::to_string(engine->engineLevel)));
            engineAnnouncementContent->SetActive(true);
            break;
        }
        case ChannelAnnouncementType::DonationAnnouncement: {
            m_SelectedAnnouncementTime = giftDonationTime;
            const auto* gift = config ? std::get_if<AnnouncementDonation>(&*config) : nullptr;
            if (!gift) break;
            // The notice carries only the donor's tag data.
            donorProfile->SetProfile(message->senderId, tag, gift->donorAvatarUrl);
            recipientProfile->SetProfile(gift->recipientPlayerId, tag, gift->recipientAvatarUrl);
            donationMessage->SetText(LocalizedDynamic("Sent Gift Message", ShownPlayerName(message->senderName),
                                                      ShownPlayerName(gift->recipientName)));
            donationAnnouncementContent->SetActive(true);
            // Kept so that the next InitializeItem knows there is a picture to let go.
            m_ItemRewardId = gift->itemId;
            m_GiftPicture = Asset<GameInventoryData>()->GetInventoryInformation(gift->itemId, ImageType::Thumbnail);
            if (m_GiftPicture) {
                m_GiftPicture->GetInventoryImage({this, [this](SpritePtr sprite) { giftImage->SetSprite(sprite); }});
            }
            break;
        }
        case ChannelAnnouncementType::ChallengeRoomInvite: {
            m_SelectedAnnouncementTime = challengeTime;
            const auto* invite = config ? std::get_if<ChallengeRoomInviteConfig>(&*config) : nullptr;
            if (invite) {
                challengerProfile->SetProfile(message->senderId, tag, invite->avatarUrl);
                ShowChallenge(*invite);
            }
            break;
        }
        default:
            showDefault();
            break;
    }

    Object().SetActive(true);
    // The age is written at once, so the label is right even if the object is not active and no
    // timer starts.
    SetAge(*m_SelectedAnnouncementTime, message->msgTime, minAgoMessage, secAgoMessage, m_HasMessageCrossedMinute);
    m_MessageTimer.Stop();
    if (Object().IsActive()) m_MessageTimer = StartRoutine(ShowMessageTimer());
}

// Shows the icon of a challenge mode and remembers the mode, so that redrawing the same invitation
// does no work.
void ChannelAnnouncementItem::LoadChallengePicture(const std::string& modeType) {
    // A recycled item may still show another invitation's mode.
    if (modeType == m_LoadedChallengeMode) return;
    static const std::pair<ChallengeModeType, std::string_view> Pictures[] = {
        {ChallengeModeType::StreetRace, "flag"},
        {ChallengeModeType::ClimbingChallenge, "terrain"},
        {ChallengeModeType::DriftPoint, "rotate_right"},
        {ChallengeModeType::RandomPoint, "casino"},
    };
    // Stored before parsing, so a mode that cannot be read is not tried again on each redraw. The
    // sprite is emptied next, and an unreadable or unlisted mode therefore shows no picture
    // instead of the previous one.
    m_LoadedChallengeMode = modeType;
    challengeImage->SetSprite(nullptr);
    const std::optional<ChallengeModeType> mode = ParseEnum<ChallengeModeType>(modeType);
    if (!mode) return;
    for (const auto& [type, icon] : Pictures) {
        if (type == *mode) challengeImage->SetSprite(Kit::IconSprite(icon));
    }
}

void ChannelAnnouncementItem::ShowChallenge(const ChallengeRoomInviteConfig& config) {
    LoadChallengePicture(config.challengeModeType);
    // Must be set before CheckForRoomActivity, which looks for notices about this room name.
    m_RoomName = config.roomName;
    // When the room is already closed or accepted, the check has dressed the card itself.
    // Otherwise each part is set back to the open look, since a reused item may still be grey or
    // show an opponent.
    if (!CheckForRoomActivity()) {
        SetGreyScale(false);
        challengeMessage->SetText(LocalizationUtil::GetLocalizationValue(config.inviteMsg, StringTable::Dynamic,
                                                                         {ShownPlayerName(m_ChatMessage->senderName)}));
        challengeInviteArrow->SetActive(true);
        challengeClosedArrow->SetActive(false);
        opponentParent->SetActive(false);
        joinChallengeButton->Object().SetActive(true);
        challengeBG->SetColor(challengeInviteBG);
        footerImage->SetColor(invitedFooterColor);
    }
    challengeAnnouncementContent->SetActive(true);
}

// Searches the stored messages of all channels for a notice that this room was closed or accepted,
// and dresses the card to match. The first match decides, and false means the invitation is still
// open.
bool ChannelAnnouncementItem::CheckForRoomActivity() {
    if (m_RoomName.empty()) return false;
    // Shared by both outcomes: neither can be joined any more, so the invite arrow and the join
    // button go. The closed arrow appears only with the grey look.
    const auto look = [this](bool isGrey, Color background, Color footer) {
        SetGreyScale(isGrey);
        challengeInviteArrow->SetActive(false);
        challengeClosedArrow->SetActive(isGrey);
        joinChallengeButton->Object().SetActive(false);
        challengeBG->SetColor(background);
        footerImage->SetColor(footer);
    };
    for (const auto& [channel, messages] : Asset<InAppChatServiceData>()->Service().ChannelMessages()) {
        for (const ChatMessagePtr& message : messages) {
            const auto* notice = dynamic_cast<const ChannelAnnouncementMessage*>(message.get());
            // Relies on the order of the enum: types declared before ChallengeRoomAccepted are
            // skipped without reading their payload. A new type placed before or after it changes
            // what is searched.
            if (!notice || notice->announcementType < ChannelAnnouncementType::ChallengeRoomAccepted) continue;
            const std::optional<ChannelAnnouncementConfig> config = notice->GetAnnouncementMessage();
            if (!config) continue;
            if (const auto* closed = std::get_if<ChallengeRoomClosedConfig>(&*config);
                closed && closed->roomName == m_RoomName) {
                look(true, challengeClosedBG, closedFooterColor);
                challengeMessage->SetText(Localized("Time Up Message"));
                opponentParent->SetActive(false);
                return true;
            }
            if (const auto* accepted = std::get_if<ChallengeRoomAcceptedConfig>(&*config);
                accepted && accepted->roomName == m_RoomName) {
                look(false, challengeAcceptedBG, acceptedFooterColor);
                challengeMessage->SetText(LocalizedDynamic("Challenge Start Message",
                                                           ShownPlayerName(m_ChatMessage->senderName),
                                                           ShownPlayerName(message->senderName)));
                const std::optional<PlayerTagData> tag = ParseTagData(message->playerTagData);
                opponentProfile->SetProfile(message->senderId, tag ? &*tag : nullptr, accepted->avatarUrl);
                opponentParent->SetActive(true);
                return true;
            }
        }
    }
    return false;
}

void ChannelAnnouncementItem::OnJoinRoomButton() {
    // An item that has not shown a challenge has no room name, and the button then does nothing.
    if (m_RoomName.empty()) return;
    // The party check comes first: a police player in a party is told of the party.
    if (Asset<PartyServiceData>()->Value() && Asset<PartyServiceData>()->Service().IsInParty()) {
        return GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"),
                                           Localized("Party Restriction for Room Joining"));
    }
    if (Asset<CareerData>()->GetActiveCareerType() == CareerType::Police) {
        return GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"),
                                           Localized("Police Restriction for Room Joining"));
    }
    RelayRoomService* rooms = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>();
    if (!rooms) return OnRoomJoinFail();
    m_IsJoining = true;
    rooms->onRoomJoined = {this, &ChannelAnnouncementItem::OnRoomJoined};
    rooms->onRoomJoinFail = {this, &ChannelAnnouncementItem::OnRoomJoinFail};
    Asset(Events::Processing)->Raise(true);
    Asset<RelayNetworkService>()->JoinRoom(m_RoomName, "");
}

// Ends the wait on both outcomes. It clears the flag and the service's callbacks, so later room
// events no longer reach this card.
void ChannelAnnouncementItem::StopListening() {
    m_IsJoining = false;
    if (RelayRoomService* rooms = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>()) {
        rooms->onRoomJoined = {};
        rooms->onRoomJoinFail = {};
    }
}

// Closes the chat after a join and, for a challenge with somebody else in the room, starts the
// race and announces that the invitation was accepted.
void ChannelAnnouncementItem::OnRoomJoined(bool) {
    if (!m_IsJoining) return;
    StopListening();
    ViewManagerOf(ViewLayer::Global)->HideView<ChatView>();
    Asset(Events::Processing)->Raise(false);
    RelayRoomService* rooms = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>();
    const bool isInvite = m_ChatMessage && dynamic_cast<const ChannelAnnouncementMessage*>(m_ChatMessage.get()) &&
                          static_cast<const ChannelAnnouncementMessage&>(*m_ChatMessage).announcementType ==
                              ChannelAnnouncementType::ChallengeRoomInvite;
    // The challenger has gone: there is nobody to race.
    if (!isInvite || !rooms || rooms->RoomMembers().size() <= 1) return;
    if (auto* scenes = Asset<RelayNetworkService>()->GetRelayService<RelaySceneService>())
        scenes->LoadMultiPlayerScene();
    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    const auto accepted = std::make_shared<ChannelAnnouncementMessage>();
    accepted->senderId = player.playerBackendId;
    accepted->senderName = player.playerName;
    accepted->msgTime = Clock::UtcNow();
    accepted->playerTagData = ToJson(player.playerTagData);
    // The room name ties this notice to the invitation: CheckForRoomActivity and
    // ReInitializeChallengeInviteMessage both compare it to find the card to change.
    accepted->SetAnnouncementMessage(
        ChallengeRoomAcceptedConfig{.roomName = rooms->RoomName(), .avatarUrl = player.profileAvatarUrl});
    Asset<SendChannelMessageScriptableEvent>()->Raise({Constant::GlobalChannel, accepted, true});
}

// Serves both a failed join and a missing room service, and StopListening copes with the service
// being null.
void ChannelAnnouncementItem::OnRoomJoinFail() {
    StopListening();
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowMessageView(MessageType::Error, Localized("Oops"), Localized("Join fail. Try Again."));
}

void ChannelAnnouncementItem::SetGreyScale(bool isGrey) {
    // A closed challenge is drawn in faded greys.
    const Color tint = isGrey ? Color(0.55f, 0.55f, 0.55f, 1) : Colors::White;
    challengeImage->SetColor(tint);
}

Routine ChannelAnnouncementItem::ShowMessageTimer() {
    while (m_ChatMessage) {
        SetAge(*m_SelectedAnnouncementTime, m_ChatMessage->msgTime, minAgoMessage, secAgoMessage,
               m_HasMessageCrossedMinute);
        co_await Seconds(MessageAgeRefreshSeconds(m_HasMessageCrossedMinute));
    }
}

void ChannelAnnouncementItem::OnDisable() {
    m_MessageTimer.Stop();
    // Cleared together with the sprite. If the mode were kept, LoadChallengePicture would take the
    // picture as already loaded and the card would come back without one.
    m_LoadedChallengeMode.clear();
    challengeImage->SetSprite(nullptr);
    LetGoOfPicture(m_GiftPicture);
}

// A cell

Ref<SceneObject> GlobalChatItem::Instance(const Ref<SceneObject>& wanted) {
    const Ref<SceneObject> copy = Copy(*wanted, Placement(&Object()));
    copy->SetActive(true);
    return copy;
}

// Destroys whichever child exists and empties all three references, which InitializingItem tests
// to decide whether a child can be reused.
void GlobalChatItem::ClearItem() {
    if (m_CurrentSenderChatItem) m_CurrentSenderChatItem->Object().Destroy();
    if (m_CurrentReceiverChatItem) m_CurrentReceiverChatItem->Object().Destroy();
    if (m_CurrentChannelAnnouncementItem) m_CurrentChannelAnnouncementItem->Object().Destroy();
    m_CurrentSenderChatItem = {};
    m_CurrentReceiverChatItem = {};
    m_CurrentChannelAnnouncementItem = {};
}

// Keeps at most one child per cell and reuses it when the next message is of the same kind. A cell
// that held a receiver line and now gets my own message finds no sender child, so it clears the
// old one and copies the sender template.
void GlobalChatItem::InitializingItem(const ChatMessagePtr& message, GlobalChatHandler* handler) {
    m_ChatMessage = message;
    const bool isPlayerLine = message->messageType == ChatMessageType::ChannelTextMessage ||
                              message->messageType == ChatMessageType::ChannelRoomInviteMessage;
    if (isPlayerLine) {
        // A reference to the member itself, so the assignment after ClearItem fills the right one
        // of the two.
        Ref<FillGlobalChatItem>& current = message->isMineMessage ? m_CurrentSenderChatItem : m_CurrentReceiverChatItem;
        const bool hasOther = (message->isMineMessage ? m_CurrentReceiverChatItem : m_CurrentSenderChatItem) ||
                              m_CurrentChannelAnnouncementItem;
        if (!current || hasOther) {
            ClearItem();
            current = Instance(message->isMineMessage ? senderChatItem : receiverChatItem)
                          ->GetComponent<FillGlobalChatItem>();
            current->globalChatPlayerProfile = playerProfile;
        }
        current->InitializeItem(message);
        // Comes second because it reads the message and the tag data that InitializeItem has just
        // stored.
        current->LoadChatBubble();
    } else if (message->messageType == ChatMessageType::ChannelAnnouncementMessage) {
        if (!m_CurrentChannelAnnouncementItem || m_CurrentSenderChatItem || m_CurrentReceiverChatItem) {
            ClearItem();
            m_CurrentChannelAnnouncementItem =
                Instance(channelAnnouncementItem)->GetComponent<ChannelAnnouncementItem>();
        }
        m_CurrentChannelAnnouncementItem->InitializeItem(message, handler);
    }
}

// The list

void GlobalChatHandler::Init() {
    Asset<ChannelMessageScriptableEvent>()->AddListener(this, &GlobalChatHandler::OnChannelMessage);
}

// Starts the list from the messages stored for the global channel. The flag is set before the
// count, because the list may ask ProvideData for cells as soon as it knows the count.
void GlobalChatHandler::InitializeHandler() {
    m_InitializeFirstTime = true;
    m_ChatMessages.clear();
    if (const auto* stored = Asset(ChannelChatData)->GetChatMessageByKey(Constant::GlobalChannel)) {
        m_ChatMessages = *stored;
    }
    List().SetTotalCount(static_cast<int>(m_ChatMessages.size()));
    // Normally the first cell hides the animation in ProvideData. An empty list asks for no cell,
    // so it is hidden here.
    if (m_ChatMessages.empty()) processingAnimation->SetActive(false);
}

// Takes messages of the global channel and ignores null ones. Accepted and closed challenges are
// not added as lines of their own but redraw the invitation they belong to.
void GlobalChatHandler::OnChannelMessage(const ChannelMessageArgs& args) {
    if (args.channelName != Constant::GlobalChannel || !args.chatMessage) return;
    if (const auto* notice = dynamic_cast<const ChannelAnnouncementMessage*>(args.chatMessage.get())) {
        if (notice->announcementType == ChannelAnnouncementType::ChallengeRoomAccepted ||
            notice->announcementType == ChannelAnnouncementType::ChallengeRoomClosed) {
            return ReInitializeChallengeInviteMessage(*notice);
        }
    }
    m_ChatMessages.push_back(args.chatMessage);
    // One waiting routine serves all messages that arrive while it runs; they are already in the
    // vector when it updates the list.
    if (!m_IsProcessing) StartRoutine(WaitFrames());
}

Routine GlobalChatHandler::WaitFrames() {
    m_IsProcessing = true;
    const DateTime started = DateTime::UtcNow();
    // The size is that of the whole list, not of the new messages. Once BatchBelow messages are
    // held the loop ends at once; a shorter list waits frame by frame for more, for about
    // BatchSeconds at most.
    while (m_ChatMessages.size() < BatchBelow && (DateTime::UtcNow() - started).TotalSeconds() < BatchSeconds) {
        co_await NextFrame();
    }
    InitMessages();
    m_IsProcessing = false;
}

void GlobalChatHandler::InitMessages() {
    List().SetTotalCount(static_cast<int>(m_ChatMessages.size()));
    // A visible scroll-back button means the player is reading older messages. The count still
    // grows, but the view is left where it is.
    if (scrollBack->IsActive()) return;
    // A flag of its own, apart from m_InitializeFirstTime: this one makes the first batch fill the
    // cells from the end, the other marks the first cell asked for.
    if (m_IninFirstTime) {
        List().RefillCellsFromEnd();
        m_IninFirstTime = false;
    }
    ScrollToNewest();
}

void GlobalChatHandler::ScrollToNewest() {
    // Without the check an empty list would be asked to scroll to cell -1.
    if (!m_ChatMessages.empty()) List().ScrollToCell(static_cast<int>(m_ChatMessages.size()) - 1, ScrollSeconds);
}

Routine GlobalChatHandler::StartToEnd(int frames) {
    for (int frame = 0; frame < frames; ++frame) co_await NextFrame();
    ScrollToNewest();
}

// Called by the list to fill a cell for an index. It also decides whether the scroll-back button
// is shown, going by how far the index is from the end.
void GlobalChatHandler::ProvideData(SceneObject& cell, int index) {
    if (m_InitializeFirstTime) {
        m_InitializeFirstTime = false;
        processingAnimation->SetActive(false);
        // The scroll to the newest message waits two frames instead of running inside this request
        // for a cell.
        StartRoutine(StartToEnd(2));
    }
    // Cells are reused, so their component is looked up once and kept by the cell's address. The
    // same map lets the handler redraw shown messages later.
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<GlobalChatItem> item = cell.GetComponent<GlobalChatItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    if (!cached->second || index < 0 || index >= std::ssize(m_ChatMessages)) return;
    cached->second->InitializingItem(m_ChatMessages[index], this);

    const int count = static_cast<int>(m_ChatMessages.size());
    // With 50 messages and 10 live cells, index 39 is below 40 and shows the button, as does a
    // last visible index under 48.
    if (index < count - List().LiveCellCount() || List().LastVisibleIndex() < count - 2) scrollBack->SetActive(true);
    // Runs after the test above and overrules it: with 50 messages, filling index 48 or 49 hides
    // the button and scrolls to the end.
    if (index > count - 3) {
        scrollBack->SetActive(false);
        ScrollToNewest();
    }
}

void GlobalChatHandler::OnBottom() {
    ScrollToNewest();
    // With the button hidden, InitMessages follows new messages again.
    scrollBack->SetActive(false);
}

// Finds the invitation for the notice's room among the known cells and fills it again. The new
// look comes from CheckForRoomActivity, which reads the chat service, so the notice must already
// be stored there. An invitation without a cell gets its look when ProvideData fills one.
void GlobalChatHandler::ReInitializeChallengeInviteMessage(const ChannelAnnouncementMessage& announcement) {
    const std::optional<ChannelAnnouncementConfig> config = announcement.GetAnnouncementMessage();
    if (!config) return;
    std::string roomName;
    // The payload holds one alternative at a time, so at most one of these two lines sets the
    // name. Any other payload leaves it empty and ends the call.
    if (const auto* closed = std::get_if<ChallengeRoomClosedConfig>(&*config)) roomName = closed->roomName;
    if (const auto* accepted = std::get_if<ChallengeRoomAcceptedConfig>(&*config)) roomName = accepted->roomName;
    if (roomName.empty()) return;
    for (const auto& [cell, item] : m_CachedItems) {
        if (!item || !item->ChatMessage()) continue;
        const auto* notice = dynamic_cast<const ChannelAnnouncementMessage*>(item->ChatMessage().get());
        if (!notice || notice->announcementType != ChannelAnnouncementType::ChallengeRoomInvite) continue;
        const std::optional<ChannelAnnouncementConfig> invite = notice->GetAnnouncementMessage();
        const auto* challenge = invite ? std::get_if<ChallengeRoomInviteConfig>(&*invite) : nullptr;
        if (challenge && challenge->roomName == roomName) return item->InitializingItem(item->ChatMessage(), this);
    }
}

// Replaces the text of a banned player's messages with the ban notice, first in the list and then
// in the cells that show them. Calling it again for the same notice writes the same text.
void GlobalChatHandler::AddUserBannedAnnouncement(const std::string& bannedPlayerId,
                                                  const ChannelAnnouncementMessage& announcement) {
    const std::optional<ChannelAnnouncementConfig> config = announcement.GetAnnouncementMessage();
    const auto* banned = config ? std::get_if<AnnouncementUserBannedConfig>(&*config) : nullptr;
    if (!banned) return;
    const auto& bans = Asset<BannedUsersData>()->Value();
    // The notice alone is not enough: the player must also be in the local list of banned users,
    // or the messages stay as they are.
    if (std::ranges::none_of(bans, [&](const BanData& ban) { return ban.PlayerId == bannedPlayerId; })) return;

    const std::string text = PlayerBanMessage(*banned);
    for (const ChatMessagePtr& message : m_ChatMessages) {
        auto* line = dynamic_cast<ChannelTextMessage*>(message.get());
        // Changes the message object itself, so lines scrolled out of view show the notice too
        // when a cell is next filled with them.
        if (line && line->senderId == bannedPlayerId) line->message = text;
    }
    for (const auto& [cell, item] : m_CachedItems) {
        if (!item || !item->ChatMessage()) continue;
        const auto* line = dynamic_cast<const ChannelTextMessage*>(item->ChatMessage().get());
        // Cells do not watch their message, so those already showing one of these lines have to be
        // filled again to pick up the new text.
        if (line && line->senderId == bannedPlayerId) item->InitializingItem(item->ChatMessage(), this);
    }
}

}  // namespace NORV::Velkor
