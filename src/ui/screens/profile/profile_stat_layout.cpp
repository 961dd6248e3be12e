/*
 * Builds the stats panel block by block and stores each widget that changes later in the
 * ProfileStatView, which fills them when it is shown. The view is added to the panel before its
 * controls, because the helpers bind button actions to it. The name input, the save button and the
 * deselect catcher start hidden, the same state that OnEditNameDeselect returns to.
 */
#include "platform/canvas/image.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/text.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/screens/profile/profile_stat_view.h"

namespace NORV::Velkor {
namespace {

namespace Space = Kit::Space;
namespace Palette = Kit::Palette;
using Kit::Box;
using Kit::Size;

// Slots run from 0 to 2, and PlayerBadgeItem::Init matches each number against a badge's slotNo.
constexpr int BadgeCount = 3;

// The name and its input share a row and both grow, so whichever of the two is shown takes the
// free width.
void AddFacts(ProfileStatView& view, Box column) {
    const Box name = column.Row(Space::Tight).Named("NameRow");
    view.playerName = name.PlayerName().Named("PlayerName").Grow();
    view.playerInputField = name.TextField("Enter Your Name").Named("NameInput").Grow().Hidden();
    view.playerId = column.Caption().Named("PlayerId");
    const Box level = column.Row(Space::Tight);
    view.playerLevel = level.Strong().Named("PlayerLevel");
    view.xpBar = level.ProgressBar().Named("XpBar").Grow();
    view.xpText = level.Caption().Named("XpText");
}

// Edit and save take turns: the view hides one when it shows the other. The copy button is not
// stored, since the view does not change it.
void AddTools(ProfileStatView& view, Box row) {
    view.editButton = row.IconButton("edit", {&view, &ProfileStatView::OnEditPlayerName}).Named("EditName");
    view.saveButton = row.IconButton("check", {&view, &ProfileStatView::OnSavePlayerName}).Named("SaveName").Hidden();
    row.IconButton("content_copy", {&view, &ProfileStatView::OnCopyPlayerId}).Named("CopyId");
}

void AddCounts(ProfileStatView& view, Box parent) {
    const Box row = parent.Row().Evenly();
    view.ownedCars = row.Card().Stat("Profile Owned Cars", "directions_car").Named("OwnedCars");
    view.gamesPlayed = row.Card().Stat("Profile Games Played", "sports_esports").Named("GamesPlayed");
    // ProfileStatView::OnViewShown hides the whole card through the parent of rankName, so that
    // label must stay a direct child of this box.
    const Box rank = row.Card().AsRow(Space::Tight).Named("Rank");
    // As large as the icons of the counts beside it, so that the three cards stand one height and a career's rank
    // leaves the page room for the taller name row while the name is edited.
    view.careerBadgeUiItem = AddCareerBadge(rank, Size::Tiny);
    view.rankName = rank.Label().Named("RankName").Grow();
}

void AddBadges(ProfileStatView& view, Box parent) {
    parent.Section("Profile Badges");
    const Box row = parent.Row().Evenly().Named("Badges");
    for (int slot = 0; slot < BadgeCount; ++slot) {
        const Box cell = row.Card().Centred().Named("Badge" + std::to_string(slot));
        const Ref<PlayerBadgeItem> badge = cell.Add<PlayerBadgeItem>();
        // Must be set for each cell, or all would keep the default slot 0 and show the same badge.
        badge->slotNo = slot;
        badge->badgeImage = cell.Picture(Size::Small);
        badge->badgeName = cell.Caption().Centred();
        view.badgeItems.push_back(badge);
    }
}

}  // namespace

Ref<ProfileStatView> AddProfileStatView(Box parent) {
    const Box panel = parent.Column().Named("ProfileStats");
    ProfileStatView& view = *panel.Add<ProfileStatView>();
    // First, so that it lies under the panel's controls.
    const Box catcher = panel.Overlay().Named("NameDeselect").Hidden();
    catcher.TouchArea({&view, &ProfileStatView::OnEditNameDeselect}).Rectangle().Stretch(Padding::All(0));
    view.deselectObject = &catcher.Object();
    const Box head = panel.Row();
    view.profilePicture = AddProfilePicture(head, Size::Medium);
    AddFacts(view, head.Column(Space::None).Grow());
    AddTools(view, head.Row(Space::Tight));
    AddCounts(view, panel);
    AddBadges(view, panel);
    return &view;
}

}  // namespace NORV::Velkor
