/*
 * Builds the chat screen's object tree and hands references to the built widgets to the components
 * that fill them later. BuildChatView is the root: a title bar, two tabs and a stack with the
 * global and the party page, while the sender's card lies on a layer over the panel. The card is
 * built before the pages because the global list's cell builder captures it. Each list handler
 * receives a cell builder, and a cell holds one version of a line for the player's own messages
 * and one for other people's.
 */
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/card_beside_row.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/chat/chat_player_card.h"
#include "ui/screens/chat/chat_view.h"
#include "ui/screens/chat/chat_views.h"
#include "ui/screens/chat/global_chat.h"
#include "ui/screens/chat/party_chat.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float BubbleWidth = 900;
/// The player's own lines lie on a warmer card.
constexpr Color OwnBubble = Color::Hex(0x4A3A1C);

/// The avatar on the side where the line starts, and the words beside it. Returns the words' column.
Box LineRow(Box cell, bool isMine) {
    const Box row = cell.Row(Space::Normal).AlignItems(Align::Start);
    // The spacer goes in ahead of everything else, so it takes the free room at the start and
    // pushes the player's own line to the far end.
    if (isMine) row.Spacer();
    return row;
}

// Children stand in the row in the order they are added. Another player's line therefore gets its
// picture before the words and an own line gets it after them; exactly one of the two addPicture
// calls runs for a given isMine.
void BuildPlayerLine(Box cell, bool isMine) {
    FillGlobalChatItem& item = *cell.Add<FillGlobalChatItem>();
    item.itemRect = &cell.Rectangle();
    const Box row = LineRow(cell, isMine);
    const auto addPicture = [&] {
        // The picture has a column to itself so that the touch area belongs to the picture and not
        // to the whole row. The same column is kept as senderPicture.
        const Box picture = row.Column(Space::None);
        item.baseProfileModel = AddLevelPicture(picture, Size::Small);
        picture.TouchArea({&item, &FillGlobalChatItem::OnPlayerProfile}).Named("SenderPicture");
        item.senderPicture = picture;
    };
    if (!isMine) addPicture();

    // Only the bubbles keep to a width: the name, id, badge, time and buttons above them may take the room beside the
    // line, which a short screen's scale leaves less of in the bubble's width than a long name needs.
    const Box words = row.Column(Space::Tight);
    item.words = words;
    const Box header = words.Row(Space::Tight);
    item.playerName = header.PlayerName().Bold();
    item.playerId = header.Caption().Unmirrored();
    item.careerBadgeIcon = AddCareerBadge(header, Size::Tiny);
    // Splits the header: name, id and badge stay at the start, while the time and the two buttons
    // move to the end.
    header.Spacer();
    item.messageTime = header.Caption().Unmirrored();
    header.IconButton("content_copy", {&item, &FillGlobalChatItem::OnCopyPlayerId}).Named("CopyPlayerId");
    header.IconButton("gavel", {&item, &FillGlobalChatItem::OnBan}).Named("BanSender");

    const auto bubble = words.Card().Named("Bubble").MaxWidth(BubbleWidth);
    if (isMine) bubble.Tinted(OwnBubble);
    // Both references name the same card, so hiding or resizing it through one shows through the
    // other. The room invitation below is set up the same way.
    item.textMessageRect = bubble;
    item.chatBubbleParent = bubble;
    item.playerMessage = bubble.PlayerMessage().Lines(0);

    // A second body under the same header, for a message that shares a room. It starts hidden
    // while the text bubble starts shown, so an untouched line reads as plain text.
    const auto invite = words.Card().Named("RoomInvite").MaxWidth(BubbleWidth).Hidden();
    if (isMine) invite.Tinted(OwnBubble);
    item.roomInviteRect = invite;
    item.roomInviteBubbleParent = invite;
    item.roomNameText = invite.Strong();
    item.roomInviteMessageText = invite.Caption().Lines(2);
    invite.Button("Join", {&item, &FillGlobalChatItem::OnJoinRoomButton}, "login").Named("JoinSharedRoom");

    if (isMine) addPicture();
}

// One card carries five groups of widgets: ban, engine, gift, challenge and update. None of them
// is hidden here, so choosing which one a message shows is left to the code that fills the item. A
// new kind of notice needs its own group and its own references on ChannelAnnouncementItem.
void BuildAnnouncement(Box cell) {
    ChannelAnnouncementItem& item = *cell.Add<ChannelAnnouncementItem>();
    const auto card = cell.Card().AsRow(Space::Normal).Named("Announcement");
    item.baseProfileModel = AddLevelPicture(card, Size::Small);
    // The three icons share a stack, so they lie on the same spot and take the room of one.
    const auto icons = card.Stack();
    item.userBannedIcon = icons.Icon("gavel", Size::Medium).Tinted(Palette::Bad);
    item.upgradedEngineIcon = icons.Icon("trending_up", Size::Medium).Tinted(Palette::Good);
    item.downgradeEngineIcon = icons.Icon("trending_down", Size::Medium).Tinted(Palette::Bad);
    const Box groups = card.Column(Space::None).Grow();

    const Box banned = groups.Column(Space::Tight).Named("BanNotice");
    item.bannedAnnouncementContent = banned;
    item.bannedAnnouncementMessage = banned.Label().Lines(2);
    item.bannedMessageTime = banned.Caption();

    const Box engine = groups.Column(Space::Tight).Named("EngineNotice");
    item.engineAnnouncementContent = engine;
    item.engineAnnouncementMessage = engine.Label().Lines(2);
    item.engineMessageTime = engine.Caption();

    const Box gift = groups.Row(Space::Normal).Named("GiftNotice");
    item.donationAnnouncementContent = gift;
    item.donorProfile = AddLevelPicture(gift, Size::Small);
    item.giftImage = gift.Picture(Size::Small);
    item.recipientProfile = AddLevelPicture(gift, Size::Small);
    const Box giftWords = gift.Column(Space::Tight).Grow();
    item.donationMessage = giftWords.Label().Lines(2);
    item.giftDonationTime = giftWords.Caption();

    const auto challenge = groups.Well().AsRow(Space::Normal).Named("ChallengeNotice");
    item.challengeAnnouncementContent = challenge;
    // The well is both the group that is switched on or off and the background, so whatever is
    // done to one reference is done to the other.
    item.challengeBG = challenge;
    item.challengerProfile = AddLevelPicture(challenge, Size::Small);
    item.challengeImage = challenge.Picture(Size::Small);
    // The two arrows are separate icons, one for an open invitation and one for a closed
    // challenge; both are built visible.
    item.challengeInviteArrow = challenge.Icon("arrow_forward").Tinted(Palette::Accent);
    item.challengeClosedArrow = challenge.Icon("block").Tinted(Palette::Muted);
    // The opponent's picture sits in a column of its own, so it can be switched through
    // opponentParent without touching the challenger's.
    const Box opponent = challenge.Column(Space::None);
    item.opponentParent = opponent;
    item.opponentProfile = AddLevelPicture(opponent, Size::Small);
    const Box challengeWords = challenge.Column(Space::Tight).Grow();
    item.challengeMessage = challengeWords.Label().Lines(2);
    item.challengeTime = challengeWords.Caption();
    item.footerImage = challengeWords.ProgressBar();
    // The bar starts full, so a notice whose fill is never changed shows a whole bar and not an
    // empty one.
    item.footerImage->SetFillAmount(1);
    item.joinChallengeButton =
        challenge.Button("Join", {&item, &ChannelAnnouncementItem::OnJoinRoomButton}, "login").Named("JoinChallenge");

    // The wording is fixed here and no reference to it is kept; only the time is filled in per
    // message.
    const Box other = groups.Column(Space::Tight).Named("UpdateNotice");
    item.updateVersionDefaultContent = other;
    other.Label("Update Version Message").Lines(2);
    item.updateVersionDefaultTime = other.Caption();
}

// Every cell receives the same card, so opening it from one line replaces the sender it showed for
// another.
void BuildGlobalCell(SceneObject& object, Ref<GlobalChatPlayerProfile> card) {
    // One of the three items is shown at a time, and fills the cell.
    object.AddComponent<StackLayout>();
    const Box cell(object);
    GlobalChatItem& item = *cell.Add<GlobalChatItem>();
    item.playerProfile = card;
    // The own and the other version come from the same builder and differ only in isMine: the
    // side, the picture's place and the bubble's tint.
    item.senderChatItem = cell.Template("OwnLine", [](Box line) { BuildPlayerLine(line, true); });
    item.receiverChatItem = cell.Template("OtherLine", [](Box line) { BuildPlayerLine(line, false); });
    item.channelAnnouncementItem = cell.Template("Notice", BuildAnnouncement);
}

// Unlike the global line, the width limit sits on the whole words column, so the header is held to
// 900 as well as the bubble. There is no id, copy or ban button and no touch area on the picture.
void BuildPartyLine(Box cell, FillPartyChatItem& item, bool isMine) {
    const Box row = LineRow(cell, isMine);
    const auto addPicture = [&] { item.baseProfileModel = AddLevelPicture(row, Size::Small); };
    if (!isMine) addPicture();
    const Box words = row.Column(Space::Tight).MaxWidth(BubbleWidth);
    const Box header = words.Row(Space::Tight);
    item.playerName = header.PlayerName().Bold();
    header.Spacer();
    item.messageTime = header.Caption();
    const auto bubble = words.Card().Named("Bubble");
    if (isMine) bubble.Tinted(OwnBubble);
    item.playerMessage = bubble.PlayerMessage().Lines(0);
    if (isMine) addPicture();
}

// Both versions of the line are built straight into the cell, not as templates, and neither is
// hidden here. Each component is added to its column first because BuildPartyLine writes into an
// existing item.
void BuildPartyCell(SceneObject& object) {
    object.AddComponent<StackLayout>();
    const Box cell(object);
    PartyChatItem& item = *cell.Add<PartyChatItem>();
    const Box own = cell.Column(Space::None).Named("OwnLine");
    item.senderChatItem = own.Add<FillPartyChatItem>();
    BuildPartyLine(own, *item.senderChatItem, true);
    const Box other = cell.Column(Space::None).Named("OtherLine");
    item.receiverChatItem = other.Add<FillPartyChatItem>();
    BuildPartyLine(other, *item.receiverChatItem, false);
}

/// The jump to the newest line, over the list's lower end.
Ref<SceneObject> AddScrollBack(Box list, Action<> onBottom) {
    return list.At(Anchor::BottomEnd, Space::Normal)
        .IconButton("keyboard_double_arrow_down", std::move(onBottom))
        .Named("ScrollBack")
        .Hidden();
}

// The button and the field's submit run the same action. The name also gives the button's name:
// "GlobalMessage" yields a field "GlobalMessage" and a button "GlobalMessageSend".
Ref<InputField> AddInputLine(Box page, Action<> onSend, std::string_view name) {
    const Box line = page.Row(Space::Tight);
    const Ref<InputField> field = line.TextField("Type Message", "chat").Named(std::string(name)).Grow();
    line.PrimaryButton("Send", onSend, "send").Named(std::string(name) + "Send");
    // The submitted text is dropped because onSend takes no argument. The sender has to read the
    // text from the field, which is why the field is returned and stored as the tab's messageText.
    field->onSubmit.Add(&*field, [onSend](const std::string&) { onSend(); });
    return field;
}

Ref<GlobalChatTabView> BuildGlobalPage(Box pages, Ref<GlobalChatPlayerProfile> card, ChatView& view) {
    const Box page = pages.Column(Space::Normal).Named("GlobalChatTab");
    const Ref<GlobalChatTabView> tab = page.Add<GlobalChatTabView>();
    const auto list = page.List({}, "No Chat Messages").Named("GlobalMessages").Grow();
    const Ref<GlobalChatHandler> handler = list.Add<GlobalChatHandler>();
    // The card is captured by value: the list calls this builder after BuildGlobalPage has
    // returned, when a reference to the parameter would dangle.
    handler->item = [card](SceneObject& cell) { BuildGlobalCell(cell, card); };
    handler->processingAnimation = list.At(Anchor::Centre).Spinner(Size::Medium);
    handler->scrollBack = AddScrollBack(list, {&*handler, &GlobalChatHandler::OnBottom});
    // ChatView needs the handler to start it once the channel's subscription is confirmed.
    view.globalChatHandler = handler;
    tab->messageText = AddInputLine(page, {&*tab, &GlobalChatTabView::OnSendChatMessage}, "GlobalMessage");
    return tab;
}

// Starts hidden because the global page is the one shown first; both pages share one stack and
// would otherwise overlap.
Ref<PartyChatTabView> BuildPartyPage(Box pages) {
    const Box page = pages.Column(Space::Normal).Named("PartyChatTab").Hidden();
    const Ref<PartyChatTabView> tab = page.Add<PartyChatTabView>();
    const auto list = page.List({}, "No Party Messages").Named("PartyMessages").Grow();
    const Ref<PartyChatHandler> handler = list.Add<PartyChatHandler>();
    handler->item = BuildPartyCell;
    handler->scrollBack = AddScrollBack(list, {&*handler, &PartyChatHandler::OnBottom});
    tab->messageText = AddInputLine(page, {&*tab, &PartyChatTabView::OnSendChatMessage}, "PartyMessage");
    return tab;
}

Ref<GlobalChatPlayerProfile> BuildPlayerCard(Box listPanel, Box pages, ChatView& view) {
    // Over the list only, so that the back button still closes the card first.
    const auto layer = listPanel.Overlay().Named("ChatPlayerCard").Hidden();
    GlobalChatPlayerProfile& card = *layer.Add<GlobalChatPlayerProfile>();
    // A touch on the layer outside the card takes the view's back path, which closes the card
    // while it is active and leaves the chat open. It is added before the panel so that the card
    // lies above it.
    layer.TouchArea({&view, &ChatView::OnBack}).Named("CloseCard");

    // Only the width, 440, is set here; the full size is applied each time the card is placed
    // beside a line.
    const auto panel = layer.Child("CardPlace").Card().Named("PlayerCard").Width(GlobalChatPlayerProfile::CardSize.x);
    card.content = panel;
    card.backgroundProfileModel = AddProfileCard(panel, Size::Small);
    card.playerName = panel.PlayerName().Bold().Centred();
    card.playerBackendId = panel.Caption().Unmirrored().Centred();
    card.careerBadgeUiItem = AddCareerBadge(panel, Size::Small);
    panel.Section("Badges");
    AddBadgeSlots(panel, card.badgeMapping);
    AddLinkSlots(panel, card.socialMediaSlotItems);
    const Box actions = panel.Row(Space::Tight).Centred();
    card.addFriendButton =
        actions.IconButton("person_add", {&card, &GlobalChatPlayerProfile::SendFriendRequest}).Named("AddFriend");
    card.inviteButton = actions.IconButton("group_add", {&card, &GlobalChatPlayerProfile::OnInvite}).Named("Invite");
    actions.IconButton("content_copy", {&card, &GlobalChatPlayerProfile::OnCopyPlayerId}).Named("CardCopyId");
    actions.IconButton("account_circle", {&card, &GlobalChatPlayerProfile::OnProfile}).Named("CardProfile");
    card.beside = AddCardBesideRow(layer, panel, pages, "CardArrow");
    view.playerProfile = &card;
    return &card;
}

void BuildChatView(ChatView& view, Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Chat", {&view, &ChatView::OnBack});
    const auto panel = screen.Body().Panel().Grow();

    const Box strip = panel.TabBar().Named("ChatTabs");
    const Ref<TabGroupHandler> group = strip.Add<TabGroupHandler>();
    group->parentView = &view;
    view.tabGroupHandler = group;
    const auto globalTab =
        strip.Tab("Global Chat", {&*group, [group] { group->OnSelectTab(ChatView::GlobalTab); }}, "public")
            .Named("GlobalTab");
    const auto partyTab =
        strip.Tab("Party Chat", {&*group, [group] { group->OnSelectTab(ChatView::PartyTab); }}, "groups")
            .Named("PartyTab")
            .Hidden();
    // Stays hidden until ChatView::OnPartyUpdate finds more than one member in the party.
    view.partyTabObject = partyTab;
    // The order has to agree with GlobalTab = 0 and PartyTab = 1, the indices the tabs pass to
    // OnSelectTab. The pages pushed below follow the same order, so swapping one list alone would
    // pair a tab with the wrong page.
    group->selectedButtons = {globalTab->marker, partyTab->marker};

    const Box pages = panel.Stack().Grow();
    const Ref<GlobalChatPlayerProfile> card = BuildPlayerCard(panel, pages, view);
    group->selectedView.push_back(BuildGlobalPage(pages, card, view));
    group->selectedView.push_back(BuildPartyPage(pages));
}

}  // namespace

void RegisterChatViews() {
    RegisterView({ViewLayer::Global}, BuildChatView);
}

}  // namespace NORV::Velkor
