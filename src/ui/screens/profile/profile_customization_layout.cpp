/*
 * Builds the customisation screen: the preview card on one side, the tab bar with its stack of
 * five pages on the other. The registry is given one builder, which makes the card first, because
 * the pages are handed the card or the view that holds it. Pages, tab markers, tab icons and equip
 * buttons end up in parallel lists that are all read by the same tab number, so the order in which
 * they are filled has to follow CustomizationTab. Nothing here decides what is shown later:
 * buttons and marks are made hidden, and the card and the pickers turn them on.
 */
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/profile/cosmetic_pickers.h"
#include "ui/screens/profile/profile_avatar_handler.h"
#include "ui/screens/profile/profile_customization_view.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

namespace Space = Kit::Space;
namespace Palette = Kit::Palette;
using Kit::Box;
using Kit::Size;

constexpr float CardWidth = 560;
constexpr float AvatarCell = 140;
constexpr int AvatarColumns = 6;

// The text key given to the tab, the name of its icon, and the name its scene object gets.
struct TabLook {
    const char* key;
    const char* icon;
    const char* name;
};

// In the order of CustomizationTab, since the builder reads a row by page number: page 3 is the
// chat bubble page and takes row 3. A page added without a row here would read past the end of the
// array.
constexpr TabLook TabLooks[] = {{"Profile Avatar Tab", "face", "AvatarTab"},
                                {"Profile Frame Tab", "filter_frames", "FrameTab"},
                                {"Profile Background Tab", "wallpaper", "BackgroundTab"},
                                {"Profile Chat Bubble Tab", "chat_bubble", "ChatBubbleTab"},
                                {"Profile Name Tag Tab", "badge", "NameTagTab"}};

// Gives the card its equip and get buttons, all hidden; the card shows the one that suits the
// previewed item.
void AddCardButtons(MiniProfileCustomization& card, Box column) {
    using Card = MiniProfileCustomization;
    const Box row = column.Row().Justify(Align::Centre);
    // The order matters, for the card finds an equip button by the number of its tab: NameTag is
    // 4, so its button must be the fifth one pushed.
    const std::pair<const char*, void (Card::*)()> equips[] = {{"EquipAvatar", &Card::OnEquipAvatar},
                                                               {"EquipFrame", &Card::OnEquipFrame},
                                                               {"EquipBackground", &Card::OnEquipBackground},
                                                               {"EquipChatBubble", &Card::EquipChatBubble},
                                                               {"EquipNameTag", &Card::EquipNameTag}};
    for (const auto& [name, equip] : equips)
        card.equipButtons.push_back(row.PrimaryButton("Equip", {&card, equip}, "check").Named(name).Hidden());
    // The get buttons go into named fields and not into a list by tab, because the avatar tab has
    // none and the numbers would be one off.
    const auto getButton = [&](const char* name, void (Card::*get)()) -> Ref<SceneObject> {
        return row.Button("Get Cosmetic", {&card, get}, "lock_open").Named(name).Hidden();
    };
    card.getFrameBubble = getButton("GetFrame", &Card::GetFrame);
    card.getBackground = getButton("GetBackground", &Card::GetBackground);
    card.getChatBubble = getButton("GetChatBubble", &Card::GetChatBubbleNow);
    card.getNameTag = getButton("GetNameTag", &Card::GetNameTagNow);
}

// Fills the fields that the card later writes to without a null check, so a part left out here
// would fail when the card first shows the player's details. The tab icons are added at the end,
// by the view's builder.
Ref<MiniProfileCustomization> AddCard(Box body) {
    const auto panel = body.Panel().Named("PreviewCard").Width(CardWidth).Centred().Spacing(Space::Roomy);
    MiniProfileCustomization& card = *panel.Add<MiniProfileCustomization>();
    // Hidden until SetBackground is asked for something other than the default.
    card.profileBackground = panel.Overlay().Named("CardBackground").Hidden().Add<Image>();
    card.profileBackground->SetFit(ImageFit::Cover);
    card.profileBackground->SetCornerRadius(Kit::CornerRadius * 1.5f);
    card.baseProfileModel = AddProfilePicture(panel, Size::Large);

    // The plate holds the name and is also the parent of the tag that SetNameTag loads, which is
    // put before the name among the plate's children. The bubble below works the same way with its
    // message.
    const auto plate = panel.Pill().Named("NamePlate").Pad(Space::Roomy, Space::Tight);
    card.nameTagParent = plate;
    card.playerName = plate.PlayerName().Centred();
    card.playerLevel = panel.Label().Named("CardLevel").Shadowed();

    const auto bubble = panel.Card().Named("BubblePreview").Pad(Space::Roomy, Space::Normal);
    card.chatBubbleParent = bubble;
    card.playerMessage = bubble.PlayerMessage().Centred();
    card.playerMessage->SetText(Localized("Profile Bubble Sample"));

    card.itemTagLine = panel.Label().Named("ItemTagLine").Lines(2).Centred();
    AddCardButtons(card, panel);
    return &card;
}

// Makes the template that the handler copies, so it sets only the parts and the tap; an avatar's
// id comes later, through Init.
void BuildAvatarCell(Box cell) {
    ProfileAvatarItem& item = *cell.Add<ProfileAvatarItem>();
    const auto button = cell.CardButton({&item, &ProfileAvatarItem::OnProfile}).Centred().Pad(Space::Tight);
    item.avatarModel = AddProfilePicture(button, Size::Medium);
    item.highlightedAvatar = button.SelectionMark();
    const Box corner = button.At(Kit::Anchor::TopEnd, Space::Tight);
    item.selectedAvatar = corner.Icon("check_circle").Tinted(Palette::Good).Named("Selected").Hidden();
    item.lockedAvatar = button.LockedVeil();
}

// Expects a card that already has its equip buttons: the handler borrows the avatar one, and at()
// throws if the list is still empty.
Ref<SceneObject> AddAvatarPage(Box pages, Ref<MiniProfileCustomization> card) {
    const Box page = pages.Column().Named("AvatarPage");
    ProfileAvatarHandler& handler = *page.Add<ProfileAvatarHandler>();
    handler.miniProfileCustomization = card;
    handler.equipAvatar = card->equipButtons.at(int(CustomizationTab::Avatar))->GetComponent<Button>();
    const Box head = page.Row();
    handler.tagLine = head.Label().Lines(2).Grow();
    head.Button("Upload Photo", {&handler, &ProfileAvatarHandler::OnUploadPhoto}, "add_photo_alternate")
        .Named("UploadPhoto");
    const auto scroll = page.Scroll().Grow();
    const Box grid = Box(scroll.Content()).Grid(AvatarColumns, Space::Normal).Named("Avatars");
    // As many to a row as the screen's width lets in.
    const Ref<GridLayout> layout = grid.Object().GetComponent<GridLayout>();
    layout->SetConstraint(GridLayout::Constraint::Flexible, 0);
    // Square cells of a fixed size, so the width alone decides the count: leaving the gaps aside,
    // 840 holds 840 / 140 = 6 in a row and 700 holds 5.
    layout->SetCellSize(Vector2(AvatarCell));
    handler.container = &grid.Object();
    handler.itemTemplate = &grid.Template("Avatar", BuildAvatarCell).Object();
    page.Add<ProfileAvatarView>();
    return &page.Object();
}

void BuildProfileCustomizationView(ProfileCustomizationView& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Customise Profile", {&view, &ProfileCustomizationView::OnBack});
    const Box body = screen.Body();
    view.miniProfileCustomization = AddCard(body);

    const auto side = body.Panel().Grow();
    const Box tabs = side.TabBar().Named("CustomizationTabs");
    const Box pages = side.Stack().Grow();
    // Pushed in the order of CustomizationTab; ShowTab and the loop below go by position.
    view.pages.push_back(AddAvatarPage(pages, view.miniProfileCustomization));
    view.pages.push_back(AddFramePage(pages, &view));
    view.pages.push_back(AddBackgroundPage(pages, &view));
    view.pages.push_back(AddChatBubblePage(pages, &view));
    view.pages.push_back(AddNameTagPage(pages, &view));

    // Runs after the pages are in, as it makes one tab for each of them. The index is captured by
    // value, so a tab keeps its own number after the loop variable is gone.
    for (int index = 0; index < int(view.pages.size()); ++index) {
        const TabLook& look = TabLooks[index];
        const auto tab =
            tabs.Tab(look.key, {&view, [&view, index] { view.ShowTab(index); }}, look.icon).Named(look.name);
        view.tabMarkers.push_back(tab->marker);
        // Only the icon pulses and grows, not the whole tab. It is used unchecked, so a tab has to
        // come with an icon.
        const Ref<NORV::Icon> icon = tab->GetComponentInChildren<NORV::Icon>();
        view.miniProfileCustomization->selectedTabTransforms.push_back(&icon->Object());
    }
}

}  // namespace

// The layer has to stay the one on which the card's HideFromStack looks for this view.
void RegisterProfileCustomizationViews() {
    RegisterView({ViewLayer::Main}, BuildProfileCustomizationView);
}

}  // namespace NORV::Velkor
