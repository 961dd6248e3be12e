/*
 * Builds the widgets of the leader picker and wires them to the view, the list handler and the row
 * components. The handler is created on the list itself and is given the row builder, the search
 * field and the empty-state text, so later searches and refills need nothing from this code. Taps
 * on a row go to its item component, searches go to the handler, and the confirm and back buttons
 * go to the view.
 */
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "ui/framework/widgets/layout_utilities.h"
#include "ui/screens/lobby/add_leaders_view.h"
#include "ui/screens/lobby/lobby_layouts.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float ListHeight = 460;

// Runs for a cell of the list and leaves the widgets' references in the item, which fills them
// again whenever the cell shows another player.
void BuildCandidateRow(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    // Added before the card, because the card's button and the add-friend button bind to this
    // component.
    AddLeadersContentItem& item = *cell.AddComponent<AddLeadersContentItem>();
    const auto card = Box(cell)
                          .CardButton({&item, &AddLeadersContentItem::SelectItem})
                          .Named("Candidate")
                          .AsRow(Space::Normal)
                          .Pad(Space::Normal, Space::Tight);
    // The card's mark and the tick below switch together; the empty ring is their opposite and
    // shows while the row is not chosen.
    item.selectedObjects.push_back(card.SelectionMark());
    item.levelProfileModel = AddLevelPicture(card, Size::Small);
    const auto words = card.Column(Space::None).Grow();
    item.friendName = words.PlayerName();
    item.friendBackendId = words.Caption();
    item.addFriendRect =
        card.IconButton("person_add", {&item, &AddLeadersContentItem::SendFriendRequest}).Named("AddFriend");
    item.selectedObjects.push_back(card.Icon("check_circle", Size::Medium).Tinted(Palette::Accent).Hidden());
    item.blackStripObject = card.Icon("radio_button_unchecked", Size::Medium).Tinted(Palette::Muted);
}

}  // namespace

void BuildAddLeadersView(AddLeadersView& view, Screen screen) {
    const auto dialog = screen.Dialog("Add Leader", {&view, &AddLeadersView::OnBack});
    dialog.Caption("Add Leader Hint").Lines(2);
    const auto search = dialog.Row(Space::Tight);
    const Ref<InputField> field = search.TextField("Search Player", "person_search").Named("SearchLeader").Grow();
    const auto list = dialog.List({}, "No Friends To Lead").Named("Candidates").Height(ListHeight);
    const Ref<AddLeadersContentHandler> handler = list.Add<AddLeadersContentHandler>();
    handler->item = BuildCandidateRow;
    handler->searchInputField = field;
    search.IconButton("search", {&*handler, &AddLeadersContentHandler::OnSearchBtnClick}).Named("Search");
    // Submitting the field passes its text along, while the button reads the field itself; both
    // end in the same search.
    field->onSubmit.Add(&*handler, &AddLeadersContentHandler::OnSearch);
    handler->noPlayerFound = EmptyStateText(*list);
    handler->noPlayerFound->Object().SetName("NoPlayerFound");
    view.addLeadersContentHandler = handler;
    dialog.PrimaryButton("Select Leader Button", {&view, &AddLeadersView::Select}, "check").Named("SelectLeader");
}

}  // namespace NORV::Velkor
