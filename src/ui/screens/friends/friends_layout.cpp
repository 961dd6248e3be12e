/*
 * Builds the friends screen and the received gifts screen from kit boxes and wires the widgets to
 * the components that drive them. Row builders are handed to the list handlers as functions and
 * fill the public references of a row component, which sets texts and visibility later; the chat
 * row is instead a template that the chat view copies for each line. Buttons are bound to
 * component methods as they are made. One profile card, with the conversation inside it, is built
 * over the friends list and filled for the chosen contact.
 */
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "services/notifications/notification_badge_handler.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/card_beside_row.h"
#include "ui/framework/widgets/layout_utilities.h"
#include "ui/screens/friends/claim_donation_view.h"
#include "ui/screens/friends/friend_player_profile.h"
#include "ui/screens/friends/friends_view.h"
#include "ui/screens/friends/friends_views.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float ListWidth = 1000;
// Has to fit into FriendPlayerProfile::ChatSize: of its height of 860 this leaves 270 for the
// header, the input line and the gaps. A change to either number needs a look at the other.
constexpr float ChatHeight = 590;
constexpr Color OwnBubble = Color::Hex(0x4A3A1C);

void BuildFriendRow(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    // A cell holds both a group heading and a contact's card, each under its own reference, so
    // that one kind of cell can stand for either in the same list.
    FriendContentItem& item = *cell.AddComponent<FriendContentItem>();
    const Box column = Box(cell).Column(Space::Tight);

    const auto label =
        column.Button("Online Friends", {&item, &FriendContentItem::OnCloseTabItems}).Named("GroupLabel");
    item.label = label;
    item.labelText = label->label;
    item.downArrow = label.Icon("expand_more").Tinted(Palette::Muted);
    // Starts hidden, so that a new heading shows one arrow and not both.
    item.upArrow = label.Icon("expand_less").Tinted(Palette::Muted).Hidden();

    const auto card = column.CardButton({&item, &FriendContentItem::OnSelectItem}).Named("Friend").AsRow(Space::Normal);
    item.friendPart = card;
    item.highlight = card.SelectionMark();
    const Box picture = card.Column(Space::None);
    item.backgroundProfileModel = AddProfileCard(picture, Size::Small);
    // This touch area covers the picture alone, inside a card that is itself a button: a tap on
    // the picture calls OnPlayerProfile, and one elsewhere on the card calls OnSelectItem.
    picture.TouchArea({&item, &FriendContentItem::OnPlayerProfile}).Named("FriendPicture");
    item.picture = &picture.Rectangle();
    const Box words = card.Column(Space::None).Grow();
    const Box nameRow = words.Row(Space::Tight);
    item.friendName = nameRow.PlayerName().Bold();
    item.messageBadge = NotificationBadgeHandler::AddTo(nameRow.Object(), nameRow.Badge());
    item.friendId = words.Caption().Unmirrored().AlignSelf(Align::Start);
    const Box presence = words.Row(Space::Tight);
    // Each presence state is a row with its own dot and caption, so switching one object shows or
    // hides both. The in-game caption gets no text here, and its reference is kept so that it can
    // be set later.
    item.onlineLabel = presence.Row(Space::Tight).Named("OnlineLabel");
    Box(*item.onlineLabel).Swatch(Palette::Good, Size::Tiny);
    Box(*item.onlineLabel).Caption("Online");
    item.offlineLabel = presence.Row(Space::Tight).Named("OfflineLabel");
    Box(*item.offlineLabel).Swatch(Palette::Muted, Size::Tiny);
    Box(*item.offlineLabel).Caption("Offline");
    item.inGameLabel = presence.Row(Space::Tight).Named("InGameLabel");
    Box(*item.inGameLabel).Swatch(Palette::Accent, Size::Tiny);
    item.inGameStatus = Box(*item.inGameLabel).Caption();
    item.careerBadgeUiItem = AddCareerBadge(card, Size::Small);

    const Box actions = card.Row(Space::Tight);
    // The reference named a button is the row around it, and the button inside has its own, so the
    // place can be hidden and the button disabled independently.
    item.addInPartyButton = actions.Row(Space::None).Named("PartyInvite");
    item.inviteFriend = Box(*item.addInPartyButton)
                            .IconButton("group_add", {&item, &FriendContentItem::InviteFriendInParty})
                            .Named("InviteFriend");
    // Accept and reject share one parent, so a pending request shows or hides the pair by a single
    // object.
    const Box pending = actions.Row(Space::Tight).Named("PendingButtons");
    item.pendingRequestButtons = pending;
    pending.Button("Accept", {&item, &FriendContentItem::AcceptFriendRequest}, "check").Named("AcceptRequest");
    pending.IconButton("close", {&item, &FriendContentItem::RejectedFriendRequest}).Named("RejectRequest");
    item.sendRequestButton =
        actions.IconButton("person_add", {&item, &FriendContentItem::SendFriendRequest}).Named("SendRequest");
    item.removeFriendButton =
        actions.IconButton("person_remove", {&item, &FriendContentItem::RemoveFriendRequest}).Named("RemoveFriend");
}

void BuildChatRow(Box row) {
    FriendChatItem& item = *row.Add<FriendChatItem>();
    // Each row gets both sides, as its template is made before it is known who wrote the line;
    // FriendChatItem::Fill later shows the one that applies.
    for (const bool isMine : {true, false}) {
        const Box line = row.Row(Space::Normal).Named(isMine ? "OwnLine" : "OtherLine");
        // The spacer comes ahead of the bubble and pushes the player's own lines to the far end,
        // while the friend's start at the near one.
        if (isMine) line.Spacer();
        const auto bubble = line.Card().MaxWidth(520);
        if (isMine) bubble.Tinted(OwnBubble);
        // The component sits on the whole line and not on the bubble, so hiding a side takes its
        // spacer and its space in the row away too.
        FillFriendsChatItem& side = *line.Add<FillFriendsChatItem>();
        side.playerMessage = bubble.PlayerMessage().Lines(0);
        side.messageTime = bubble.Caption().Unmirrored();
        (isMine ? item.senderChatItem : item.receiverChatItem) = &side;
    }
}

void BuildChatPart(FriendPlayerProfile& card, Box panel) {
    // Hidden before the chat view is added, so that the view's OnEnable, which needs a contact,
    // waits until ToggleChat shows this part.
    const Box part = panel.Column(Space::Tight).Named("FriendChat").Hidden();
    card.chatPart = part;
    const Box page = part.Column(Space::Tight).Grow();
    FriendChatTabView& chat = *page.Add<FriendChatTabView>();
    card.chatView = &chat;
    const auto scroll = page.Scroll(Space::Tight).Height(ChatHeight).Named("FriendMessages");
    // Rows copied by the chat view are placed under this content, and resetting the scroll moves
    // the same rectangle.
    chat.contentParent = scroll->content;
    chat.friendChatItem = scroll.Template("ChatRow", BuildChatRow);
    const Box line = page.Row(Space::Tight);
    chat.inputField = line.TextField("Type Message", "chat").Named("FriendMessage").Grow();
    line.IconButton("send", {&chat, &FriendChatTabView::OnSendChatMessage}).Named("FriendMessageSend");
}

Ref<FriendPlayerProfile> BuildProfileCard(Box body) {
    const auto layer = body.Overlay().Named("FriendProfile").Hidden();
    // The component sits on the layer and not on the panel, so when OnBack switches off its
    // object, the panel and all else on the layer go with it.
    FriendPlayerProfile& card = *layer.Add<FriendPlayerProfile>();
    const auto panel = layer.Child("ProfilePlace").Card().Named("FriendCard").Width(FriendPlayerProfile::CardSize.x);
    card.content = panel;
    // Beside the contact's row, under the title bar and its search field, the open conversation too.
    card.beside = AddCardBesideRow(layer, panel, body, "FriendCardArrow");
    // The header belongs neither to the footer nor to the chat part, so the name and the close
    // button stay while ToggleChat swaps those two.
    const Box header = panel.Row(Space::Normal);
    card.backgroundProfileModel = AddProfileCard(header, Size::Small);
    const Box words = header.Column(Space::None).Grow();
    card.playerName = words.PlayerName().Bold();
    card.playerId = words.Caption().Unmirrored().AlignSelf(Align::Start);
    // The career badge stands by the status, so that the id keeps the width of the name.
    const Box status = words.Row(Space::Tight);
    // All three labels start hidden. ShowPresence turns on at most one of them, and none for a
    // contact who isn't a friend.
    card.onlineLabel = status.Caption("Online").Tinted(Palette::Good).Hidden();
    card.offlineLabel = status.Caption("Offline").Hidden();
    card.inGameLabel = status.Caption("InGame").Tinted(Palette::Accent).Hidden();
    card.careerBadgeUiItem = AddCareerBadge(status, Size::Small);
    header.IconButton("close", {&card, &FriendPlayerProfile::OnBack}).Named("CloseFriendCard");

    const Box footer = panel.Column(Space::Tight).Named("FriendCardFooter");
    card.footer = footer;
    footer.Section("Badges");
    AddBadgeSlots(footer, card.badgeMapping);
    AddLinkSlots(footer, card.socialMediaSlotItems);
    const Box actions = footer.Row(Space::Tight).Centred();
    const auto message =
        actions.IconButton("chat", {&card, &FriendPlayerProfile::OnFriendsMessage}).Named("FriendChatButton");
    card.messageButton = message;
    // The badge hangs on the chat button, so it disappears with the button for contacts who aren't
    // friends.
    card.messageBadge = NotificationBadgeHandler::AddTo(message.Object(), message.Badge());
    card.inviteButton = actions.IconButton("group_add", {&card, &FriendPlayerProfile::OnInvite}).Named("CardInvite");
    actions.IconButton("content_copy", {&card, &FriendPlayerProfile::CopyBackendId}).Named("CopyFriendId");
    actions.IconButton("account_circle", {&card, &FriendPlayerProfile::OnFriendProfileComingSoon})
        .Named("FriendProfilePage");
    BuildChatPart(card, panel);
    return &card;
}

void BuildFriendsView(FriendsView& view, Screen screen) {
    screen.Backdrop();
    const auto bar = screen.TitleBar("Friends", {&view, &FriendsView::OnBack});
    const Ref<InputField> search = bar.TextField("Search Player", "person_search").Named("SearchFriend").Width(520);

    const auto body = screen.Body();
    const auto panel = body.Panel().Grow().MaxWidth(ListWidth);
    const Box filters = panel.Row(Space::Tight).Named("FriendFilters");
    const auto list = panel.List({}, "No Friends Yet").Named("FriendList").Grow();
    const Ref<FriendsContentHandler> handler = list.Add<FriendsContentHandler>();
    handler->item = BuildFriendRow;
    // The search field stands in the title bar and is made before the handler, so the two can be
    // joined only from here on.
    handler->searchField = search;
    handler->noResultText = EmptyStateText(*list);
    search->onSubmit.Add(&*handler, &FriendsContentHandler::OnSearch);
    for (const char* key : {FriendGroup::All, FriendGroup::Online, FriendGroup::Requests, FriendGroup::Recent}) {
        // Compared as a string_view, because two plain character pointers would be compared by
        // address and not by their text.
        const std::string title =
            key == std::string_view(FriendGroup::All) ? "All Friends" : GetPriorityTitleString(key);
        const auto chip = filters.Chip(title, Palette::Raised).Named(std::string("Filter") + key);
        // The function outlives this loop, so it holds its own copy of the key and of the handler
        // reference.
        chip.TouchArea({&*handler, [handler, filter = std::string(key)] { handler->ApplyFilter(filter); }});
    }
    filters.Spacer();
    const Box count = filters.Row(Space::Tight);
    count.Icon("circle", Size::Tiny).Tinted(Palette::Good);
    handler->onlineFriendsCount = count.Caption().Unmirrored();
    view.friendsContentHandler = handler;
    // Built on the body after the list's panel, so that the card lies over the list and belongs to
    // no row. The body is also the area it is kept within.
    handler->playerProfile = BuildProfileCard(body);
    list->onValueChanged.Add(&*handler, [handler](Vector2) { handler->OnScrollFriendList(); });
}

void BuildDonationRow(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    DonationContentItem& item = *cell.AddComponent<DonationContentItem>();
    const auto card = Box(cell).Card().AsRow(Space::Normal).Named("Gift");
    item.profilePicture = AddProfilePicture(card, Size::Small);
    const Box words = card.Column(Space::None).Grow();
    item.senderName = words.PlayerName().Bold();
    item.senderId = words.Caption().Unmirrored().AlignSelf(Align::Start);
    item.expiryText = words.Label().Named("GiftTimeLeft");
    const Box rewards = card.Row(Space::Tight);
    // DonationContentItem takes its limit from the number of slots made here, so this bound alone
    // sets how many of a pack's items a row can show.
    for (int slot = 0; slot < 3; ++slot) {
        const Box column = rewards.Column(Space::None).Centred().Hidden();
        // The component sits on the hidden column, so its Init shows picture and count together
        // when it activates its own object.
        DonationRewardItem& reward = *column.Add<DonationRewardItem>();
        reward.picture = column.Picture(Size::Small);
        reward.countText = column.Caption().Unmirrored().Centred();
        item.rewardSlots.push_back(&reward);
    }
    item.claimButton =
        card.Button("Claim Gift", {&item, &DonationContentItem::OnClaimBtn}, "redeem").Named("ClaimGift");
    // A new row starts with the claim alone. DisplayExpireTime shows this button once the unit has
    // expired; the claim button then stays visible but can't be pressed.
    item.removeButton =
        card.IconButton("delete", {&item, &DonationContentItem::OnRemoveBtn}).Named("RemoveGift").Hidden();
}

void BuildClaimDonationView(ClaimDonationView& view, Screen screen) {
    // The rows are made when the list is, so each opening shows the gifts as they are then.
    view.alwaysGenerateNew = true;
    // Since hiding also destroys the view, the answers to a claim or removal have to test their
    // view reference before they close it.
    view.destroyOnHide = true;
    screen.Backdrop();
    screen.TitleBar("Received Gifts", {&view, &ClaimDonationView::OnBack});
    const auto panel = screen.Body().Panel().Grow();
    const auto list = panel.List({}, "No Gifts Waiting").Named("Gifts").Grow();
    const Ref<DonationContentHandler> handler = list.Add<DonationContentHandler>();
    // The handler gets the function and not a finished row: the function makes a cell's widgets,
    // and ProvideData puts a gift into them.
    handler->item = BuildDonationRow;
    view.donationContentHandler = handler;
}

}  // namespace

// Registers the two screens on the main layer. The other builders need no entry, as they are
// reached through these two.
void RegisterFriendsViews() {
    RegisterView({ViewLayer::Main}, BuildFriendsView);
    RegisterView({ViewLayer::Main}, BuildClaimDonationView);
}

}  // namespace NORV::Velkor
