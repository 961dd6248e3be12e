/*
 * Builds the moderation dialog and ties its widgets to the fields and handlers of the ban
 * components. BuildBanView makes the dialog and puts two parts in it, the form and the list with
 * its details panel; BanView::OnDataShown later chooses which is seen. The components use most of
 * these references without a null test, so they must be filled here before a part is shown.
 */
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/moderation/ban_view.h"
#include "ui/screens/moderation/moderation_views.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float ListHeight = 560;
constexpr float ListWidth = 560;

void BuildPopup(BanView& view, Box parent) {
    const Box part = parent.Column(Space::Normal).Named("BanPopup");
    view.popupPart = part;
    PlayerBanPopup& popup = *part.Add<PlayerBanPopup>();
    view.playerBanPopup = &popup;
    popup.playerId = part.Stat("Player Id", "badge");
    popup.banTypeDropdown =
        part.SettingRow("Ban Type", "block").Dropdown({&popup, &PlayerBanPopup::SetBanType}).Named("BanType");
    const auto hours = part.SettingRow("Ban Duration", "schedule");
    // The whole row is kept besides its drop-down, because PlayerBanPopup::Init shows either this
    // row or the free field's row, never both.
    popup.adminBanDuration = hours;
    popup.durationDropdown = hours.Dropdown({&popup, &PlayerBanPopup::SetBanDuration}).Named("BanDuration");
    const auto freeHours = part.SettingRow("Ban Hours Free", "schedule");
    popup.liveOpsBanDuration = freeHours;
    popup.banDuration = freeHours.TextField("Ban Hours Hint").Named("BanHours").Width(240);
    // Digits still allow an empty field, which OnBan turns into the default hours.
    popup.banDuration->SetContent(InputField::Content::Digits);
    const Box reason = part.Column(Space::Tight);
    popup.reasonGroup = reason;
    popup.banReason = reason.TextField("Ban Reason Hint", "edit_note").Named("BanReason");
    part.DangerButton("Ban Button", {&popup, &PlayerBanPopup::OnBan}, "gavel").Named("BanPlayer");
}

void BuildBanItem(Box parent, BanDetailItem& item, ModuleBanType type, Key title) {
    // The type must be set before BanDetailItem::Init, which uses it to find this card's ban in
    // the player's record.
    item.moduleBanType = type;
    const Box words = Box(item.Object()).Column(Space::None).Grow();
    words.Strong(title);
    item.timeText = words.Caption().Unmirrored();
    item.reasonText = words.Label().Lines(2);
    Box(item.Object())
        .Button("Lift Ban", {&item, &BanDetailItem::OnUnBan}, "lock_open")
        .Named(type == ModuleBanType::ChatBan ? "LiftChatBan" : "LiftVoiceBan");
}

void BuildDetails(Box parent, PlayerBanListDetails& list) {
    // Hidden until a tap on a row fills it through BanPlayerDetails::Init.
    const auto panel = parent.Well().Grow().Named("BanDetails").Hidden();
    BanPlayerDetails& details = *panel.Add<BanPlayerDetails>();
    list.details = &details;
    details.nameText = panel.PlayerName().Bold();
    details.idText = panel.Caption().Unmirrored();
    // One pass per ban type builds a card, and the conditional at the end of the pass picks the
    // field that receives it. A further type would need a field of its own, as everything but
    // ChatBan goes to voiceBanItem.
    for (const auto& [type, title] :
         {std::pair{ModuleBanType::ChatBan, "Chat Ban"}, {ModuleBanType::VoiceChatBan, "Voice Chat Ban"}}) {
        const auto card =
            panel.Card().AsRow(Space::Normal).Named(type == ModuleBanType::ChatBan ? "ChatBanItem" : "VoiceBanItem");
        BanDetailItem& item = *card.Add<BanDetailItem>();
        BuildBanItem(card, item, type, title);
        (type == ModuleBanType::ChatBan ? details.chatBanItem : details.voiceBanItem) = &item;
    }
}

void BuildBanRow(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    // ProvideData looks for this component on the cell and leaves a cell without it unfilled.
    PlayerDetailsItem& item = *cell.AddComponent<PlayerDetailsItem>();
    const auto card = Box(cell).CardButton({&item, &PlayerDetailsItem::OnItemClick}).Named("BannedPlayer").AsRow();
    card.Icon("person_off", Size::Medium).Tinted(Palette::Bad);
    const Box words = card.Column(Space::None).Grow();
    item.playerId = words.Strong().Unmirrored();
    item.bannedBy = words.Caption();
}

void BuildList(BanView& view, Box parent) {
    // Starts hidden because PlayerBanListDetails refills when it is enabled, which should come
    // after the bans have been fetched.
    const Box part = parent.Row(Space::Normal).Named("BanList").Hidden();
    view.listPart = part;
    const auto list = part.List({}, "No Banned Players").Named("BannedPlayers").Sized(ListWidth, ListHeight);
    PlayerBanListDetails& handler = *list.Add<PlayerBanListDetails>();
    // The function is only stored here; rows are built from it when the list needs cells.
    handler.item = BuildBanRow;
    handler.noData = list->emptyState;
    // This sets handler.details, which Refill uses without a test, as it does noData; both must be
    // in place before the list is enabled.
    BuildDetails(part, handler);
}

void BuildBanView(BanView& view, Screen screen) {
    const auto dialog = screen.Dialog("Moderation", {&view, &BanView::OnBack});
    BuildPopup(view, dialog);
    BuildList(view, dialog);
}

}  // namespace

void RegisterModerationViews() {
    RegisterView({ViewLayer::Global}, BuildBanView);
}

}  // namespace NORV::Velkor
