/*
 * Fills the card of one contact and runs the private conversation inside it. The card hands the
 * contact to the chat view while the chat is closed; opening it enables the view, which subscribes
 * to messages and builds its rows from the stored and the live lines, and closing it undoes both.
 * Each row has two sides, one of them shown, and the shown side runs a routine that rewrites its
 * age when the text is due to change. The badge request is answered later, so its result is
 * checked against the contact then on the card.
 */
#include "ui/screens/friends/friend_player_profile.h"

#include <cmath>

#include "backend/data/backend_player.h"
#include "core/data/variables.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/user_custom_properties.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/text.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/text.h"
#include "platform/input/clipboard.h"
#include "services/notifications/notification_badge_handler.h"
#include "social/data/chat_events.h"
#include "social/data/party_service.h"
#include "ui/framework/kit/style.h"
#include "ui/framework/widgets/card_beside_row.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

InAppChatServiceData& ChatData() {
    return *Asset<InAppChatServiceData>();
}

const std::string& OwnId() {
    return Asset<BackendPlayerScriptableData>()->BackendId();
}

}  // namespace

// A line

std::string FillFriendsChatItem::GetMessageDuration(DateTime sentAt) const {
    // Minutes are rounded and seconds are cut: 90 seconds read as 2 minutes, 89 as 1 minute, 59.9
    // as 59 seconds. A line stamped ahead of the clock has a negative span and reads as 0 seconds.
    const TimeSpan span = Asset<DateTimeVariable>()->Value() - sentAt;
    if (span.TotalMinutes() > 1) return minAgoMessage.Resolve(static_cast<int64_t>(std::lround(span.TotalMinutes())));
    return secAgoMessage.Resolve(static_cast<int64_t>(std::floor(std::max(0.0, span.TotalSeconds()))));
}

// The branches mirror those of GetMessageDuration and have to change together with them, or the
// routine would wake at moments when the text stays the same and sleep through a change.
double FillFriendsChatItem::SecondsUntilItsAgeChanges(TimeSpan age) {
    // A little past the change, so that the text read then is the new one.
    constexpr double Past = 0.02;
    const double seconds = age.TotalSeconds();
    // A negative age reads as 0 until it reaches one second, so at -3 the wait is 1 + 3 + 0.02 =
    // 4.02 seconds.
    if (seconds < 0) return 1 - seconds + Past;
    if (age.TotalMinutes() > 1) {
        // Minutes are rounded: the next change comes at the next half minute.
        const double nextHalf = (std::floor(age.TotalMinutes() + 0.5) + 0.5) * 60;
        // At 100 seconds, or 1.67 minutes, the text says 2. The next half is 2.5 minutes, 150
        // seconds, so the wait is 50.02 seconds, after which it says 3.
        return nextHalf - seconds + Past;
    }
    // At 59.5 seconds the wait is 60 - 59.5 + 0.02 = 0.52, which ends at 60.02, already among the
    // minutes.
    return std::floor(seconds) + 1 - seconds + Past;
}

void FillFriendsChatItem::InitializeItem(const std::string& message, DateTime sentAt, bool isDropped) {
    playerMessage->SetText(message);
    m_SentAt = sentAt;
    m_IsDropped = isDropped;
    // Read once, before the first tint. Read again on a later fill, it could be the dropped mark's
    // colour, and the line would then keep that colour for good.
    if (!m_TimeColor) m_TimeColor = messageTime->GetColor();
    messageTime->SetColor(isDropped ? Kit::Palette::Bad : *m_TimeColor);
    ShowAge();
    Object().SetActive(true);
    // Enabling the object just above may have started the routine through OnEnable, and an earlier
    // fill may have left one running; stopping it first keeps two from writing the same caption.
    // If the object isn't active yet, OnEnable starts the routine once it is.
    m_AgeRefresh.Stop();
    if (Object().IsActive()) m_AgeRefresh = StartRoutine(KeepAge());
}

void FillFriendsChatItem::OnEnable() {
    if (m_SentAt && !m_AgeRefresh.IsRunning()) m_AgeRefresh = StartRoutine(KeepAge());
}

// Dereferences m_SentAt, so a caller must have it set: InitializeItem assigns it beforehand and
// KeepAge tests it.
void FillFriendsChatItem::ShowAge() {
    const std::string age = GetMessageDuration(*m_SentAt);
    messageTime->SetText(m_IsDropped ? LocalizedDynamic("Dropped Message Age", age) : age);
}

Routine FillFriendsChatItem::KeepAge() {
    while (m_SentAt) {
        ShowAge();
        // The age is taken from the clock on each pass instead of being counted up, so late wakes
        // don't add up to an error.
        co_await Seconds(static_cast<float>(SecondsUntilItsAgeChanges(Asset<DateTimeVariable>()->Value() - *m_SentAt)));
    }
}

// The sender's side stands for the player's own lines and the receiver's for the friend's. A row
// has both, so one is hidden as the other is filled, and the dropped mark is passed on for the
// player's own lines alone.
void FriendChatItem::Fill(bool isMine, const std::string& message, DateTime sentAt, bool isDropped) {
    Object().SetActive(true);
    (isMine ? receiverChatItem : senderChatItem)->Object().SetActive(false);
    (isMine ? senderChatItem : receiverChatItem)->InitializeItem(message, sentAt, isMine && isDropped);
}

void FriendChatItem::InitializingItem(const PrivateMessageCache& message) {
    Fill(message.isMine, message.message, DateTime(message.ticks), message.isDropped);
}

void FriendChatItem::InitializingItem(const PrivateTextMessage& message) {
    Fill(message.isMineMessage, message.message, message.msgTime);
}

// The conversation

void FriendChatTabView::InitializeItem(const FriendProfile& profile) {
    // The rows on show belong to the former contact. New ones aren't built here but in OnEnable,
    // so the chat has to be closed when the contact changes and opened afterwards.
    ClearRows();
    m_FriendProfile = profile;
}

void FriendChatTabView::OnEnable() {
    VelkorBaseView::OnEnable();
    Asset<PrivateMessageEvent>()->AddListener(this, &FriendChatTabView::OnMessageReceived);
    // A row keeps no link to the line it shows, so when lines of this friend are marked, the whole
    // conversation is built again from the data.
    ChatData().onLinesMarked.Add(this, [this](const std::string& friendId) {
        if (friendId != m_FriendProfile.friendBackendId) return;
        ClearRows();
        SetHistoryMessages();
    });
    SetHistoryMessages();
    Asset<NotificationBadgeData>()->requestToVisitNotificationBadge.Invoke(BadgeKey(), true);
    Object().SetAsLastSibling();
}

// Takes the steps of OnEnable back in reverse order. The rows go too, since the next OnEnable adds
// the full history and would otherwise show each line twice.
void FriendChatTabView::OnDisable() {
    Asset<NotificationBadgeData>()->requestToVisitNotificationBadge.Invoke(BadgeKey(), false);
    ClearRows();
    ChatData().onLinesMarked.RemoveAll(this);
    Asset<PrivateMessageEvent>()->RemoveListener(this, &FriendChatTabView::OnMessageReceived);
    VelkorBaseView::OnDisable();
}

void FriendChatTabView::OnDestroy() {
    const Asset<NotificationBadgeData> badges;
    if (badges->Value().Find(BadgeKey())) {
        // The map is copied, changed and set as a whole, so the removal goes through SetValue
        // instead of altering the value in place.
        auto badgeMap = badges->Value();
        badgeMap.erase(BadgeKey());
        badges->SetValue(badgeMap);
    }
    VelkorBaseView::OnDestroy();
}

Ref<FriendChatItem> FriendChatTabView::AddRow() {
    const Ref<SceneObject> row = Copy(*friendChatItem, Placement(&contentParent->Object()));
    m_FriendChatItems.push_back(row->GetComponent<FriendChatItem>());
    return m_FriendChatItems.back();
}

void FriendChatTabView::ClearRows() {
    for (const Ref<FriendChatItem>& row : m_FriendChatItems) {
        if (row) row->Object().Destroy();
    }
    m_FriendChatItems.clear();
}

void FriendChatTabView::SetHistoryMessages() {
    const std::string& friendId = m_FriendProfile.friendBackendId;
    if (friendId.empty()) return;
    std::vector<PrivateMessageCache> stored = InAppChatServiceData::GetHistoryMessages(friendId);
    // Lines the player sent lie under the player's own id, whoever they went to, so those for this
    // friend are picked by receiver. The friend's list is taken whole.
    for (const PrivateMessageCache& line : InAppChatServiceData::GetHistoryMessages(OwnId())) {
        if (line.receiverId == friendId) stored.push_back(line);
    }
    // The two joined lists are put in time order. The sort is stable, so lines with equal ticks
    // keep the order in which they were added, here the friend's before the player's.
    std::ranges::stable_sort(stored, {}, &PrivateMessageCache::ticks);
    for (const PrivateMessageCache& line : stored) AddRow()->InitializingItem(line);
    contentParent->SetAnchoredPosition({0, 0});

    // The live lines are gathered and sorted apart and follow the stored ones, so each part is in
    // time order by itself.
    std::vector<PrivateMessageCache> live;
    const auto* mine = ChatData().privateTextMessages.Find(OwnId());
    if (mine) {
        for (const PrivateMessageCache& line : *mine) {
            if (line.isMine && line.receiverId == friendId) live.push_back(line);
        }
    }
    if (const auto* theirs = ChatData().privateTextMessages.Find(friendId)) {
        live.insert(live.end(), theirs->begin(), theirs->end());
    }
    std::ranges::stable_sort(live, {}, &PrivateMessageCache::ticks);
    for (const PrivateMessageCache& line : live) AddRow()->InitializingItem(line);
}

void FriendChatTabView::OnMessageReceived(const ChatMessagePtr& message) {
    // The event carries the base message type; the cast gives null for other kinds of message, and
    // these are passed over.
    const auto* text = dynamic_cast<const PrivateTextMessage*>(message.get());
    const std::string& friendId = m_FriendProfile.friendBackendId;
    if (!text || (text->senderId != friendId && text->receiverId != friendId)) return;
    AddRow()->InitializingItem(*text);
    // The player's own line brings the list back to its resting position, while a friend's line
    // leaves the scroll where the reader has it.
    if (text->isMineMessage) contentParent->SetAnchoredPosition({0, 0});
}

// Adds no row itself: a new line enters the conversation through OnMessageReceived. The field is
// emptied after the service has accepted the line.
void FriendChatTabView::OnSendChatMessage() {
    const std::string text = inputField->GetText();
    if (IsBlank(text)) return;
    const std::string& friendId = m_FriendProfile.friendBackendId;
    Log::Info("Sending Message ::: " + text + " To " + friendId);
    const auto message = std::make_shared<PrivateTextMessage>();
    message->message = text;
    // A refused line, or one too long to go, stays in the field to be sent again.
    if (!ChatData().Service().SendPrivateMessage(friendId, message, true)) {
        return GlobalUI()->ShowToastMessageView("Something went wrong", MessageType::Error);
    }
    inputField->SetText("");
}

// The card

void FriendPlayerProfile::InitializeItem(const FriendProfile& profile, Ref<RectTransform> picture,
                                         Ref<RectTransform> row) {
    Object().SetActive(true);
    m_Profile = profile;
    // Reads the contact from m_Profile, so it has to come after the assignment above.
    GetUserReadOnlyData();
    const int career = static_cast<int>(Asset<CareerData>()->GetActiveCareerType());
    inviteButton->Object().SetActive(profile.playerTagData.careerType == career);
    inviteButton->SetInteractable(true);
    playerName->SetText(ShownPlayerName(profile.friendName));
    messageBadge->SetItemKey(Constant::FriendPrivateMsgNotification + profile.friendBackendId);
    playerId->SetText("#" + profile.friendBackendId);
    backgroundProfileModel->SetProfile(profile.friendBackendId, &profile.playerTagData, profile.avatarUrl);
    m_Picture = picture;
    m_Row = row;
    // Placing the card needs the picture and row set just above. The chat also has to close before
    // it gets the new contact: its OnDisable builds the badge key from the profile it holds, and
    // would otherwise report the wrong conversation as left.
    ToggleChat(false);
    chatView->InitializeItem(profile);

    const bool isFriend = profile.friendType == FriendType::Friend;
    ShowPresence();
    careerBadgeUiItem->Object().SetActive(false);
    if (profile.playerTagData.careerType != 0) {
        careerBadgeUiItem->SetBadgeItem(profile.playerTagData);
        careerBadgeUiItem->Object().SetActive(true);
    }
    messageButton->Object().SetActive(isFriend);
}

void FriendPlayerProfile::OnEnable() {
    Asset<FriendsData>()->friendDataUpdated.Add(this, &FriendPlayerProfile::OnFriendsUpdated);
}

void FriendPlayerProfile::OnDisable() {
    Asset<FriendsData>()->friendDataUpdated.RemoveAll(this);
}

void FriendPlayerProfile::OnFriendsUpdated() {
    // Takes over the friend type and presence alone; name, picture and badges stay as they were
    // filled. A contact the lookup doesn't find leaves the card unchanged.
    const FriendProfile* listed = Asset<FriendsData>()->GetFriendProfileByBackendId(m_Profile.friendBackendId);
    if (!listed) return;
    m_Profile.friendType = listed->friendType;
    m_Profile.friendPresenceType = listed->friendPresenceType;
    ShowPresence();
    messageButton->Object().SetActive(m_Profile.friendType == FriendType::Friend);
}

void FriendPlayerProfile::ShowPresence() {
    const bool isFriend = m_Profile.friendType == FriendType::Friend;
    const PlayerStatus presence = m_Profile.friendPresenceType;
    offlineLabel->SetActive(isFriend && presence == PlayerStatus::Offline);
    onlineLabel->SetActive(isFriend && presence == PlayerStatus::Online);
    inGameLabel->SetActive(isFriend && presence == PlayerStatus::InGame);
}

void FriendPlayerProfile::GetUserReadOnlyData() {
    const std::string id = m_Profile.friendBackendId;
    // The id is noted when an answer arrives, so after a failed request a click on the same
    // contact asks again. OnBack clears it, so a reopened card fetches afresh.
    if (id == m_LastFetchedFriendBackendId) return Log::Info("Returning as same profile is clicked");
    // The former contact's badges and links are cleared before the request, so they don't stand
    // under the new name while it runs.
    ClearPlayerBadges(badgeMapping);
    ClearPlayerLinks(socialMediaSlotItems);
    Log::Info("Getting Data For " + m_Profile.friendName);
    BackendClient::Instance().Send(
        GetReadOnlyDataRequest{.PlayerId = id, .Keys = {PlayerBadgeDataKey, SocialMediaLinksKey}},
        {this,
         [this, id](const DataResult& result) {
             // If contact A's answer comes when the card already shows B, it is dropped. The
             // captured id is a copy, because m_Profile changes with the contact.
             if (m_Profile.friendBackendId != id) return;
             m_LastFetchedFriendBackendId = id;
             ShowPlayerBadges(badgeMapping, result.Data);
             ShowPlayerLinks(socialMediaSlotItems, result.Data);
         }},
        {this, [](const BackendError&) { Log::Error("Error in fetching badge data for player."); }});
}

void FriendPlayerProfile::ToggleChat(bool isOpen) {
    chatPart->SetActive(isOpen);
    footer->SetActive(!isOpen);
    // A resize still running would go on setting sizes after the card has jumped back to CardSize,
    // so it is ended first in both directions.
    m_Resize.Kill();
    if (!isOpen) {
        content->SetSize(CardSize);
        return beside->Place(m_Picture, m_Row);
    }
    // It grows where it stands, kept beside the row and inside the body as it does.
    m_Resize = Tweens::Value(this, content->Size(), ChatSize, ResizeSeconds, [this](Vector2 size) {
                   content->SetSize(size);
                   beside->PlaceAgain();
               }).SetEase(Ease::OutExpo);
}

// Switches the chat off without ToggleChat, as a card about to be hidden needs no placing. The
// next InitializeItem restores the footer and the size.
void FriendPlayerProfile::OnBack() {
    chatPart->SetActive(false);
    m_Resize.Kill();
    m_LastFetchedFriendBackendId.clear();
    Object().SetActive(false);
}

void FriendPlayerProfile::OnInvite() {
    Log::Info("Invite Here");
    const std::string id = m_Profile.friendBackendId;
    Asset<PartyServiceData>()->Service().InviteUser(
        id, Asset<UserCustomPropertyData>()->GetUserCustomPropertiesData(PlayerStatus::Online),
        {this, [this, id](bool isSent, std::string message) {
             if (!isSent) return GlobalUI()->ShowToastMessageView(message, MessageType::Information);
             // Switched off once the invitation is confirmed, and usable again when InitializeItem
             // next fills the card. A refusal leaves it usable and shows the message received.
             inviteButton->SetInteractable(false);
             Asset<PartyServiceData>()->WaitForInviteTrigger(id);
         }});
}

void FriendPlayerProfile::CopyBackendId() {
    Clipboard::Write(m_Profile.friendBackendId);
    GlobalUI()->ShowToastMessageView("Friend Id Copied", MessageType::Information);
}

void FriendPlayerProfile::OnFriendProfileComingSoon() {
    GlobalUI()->ShowComingSoonToast();
}

}  // namespace NORV::Velkor
