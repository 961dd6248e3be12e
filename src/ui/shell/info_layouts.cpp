/*
 * Lays out the news dialog and the game book, and hands each view the objects that it fills later.
 * The rows are built once as templates; the views copy them for each entry of their data and set
 * the copies' texts, pictures and actions. What a template holds must therefore match what the
 * views look for in a copy.
 */
#include "platform/canvas/text.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/shell/info_views.h"

namespace NORV::Velkor {
namespace {

/// As wide as its row, and as high as its picture then needs.
void AddWidePicture(Kit::Box row) {
    const Kit::Box picture = row.Child("Picture");
    const Ref<Image> image = picture.Add<Image>();
    image->SetFit(ImageFit::Contain);
    image->SetBlankWithoutSprite(true);
    image->SetCornerRadius(Kit::CornerRadius);
    picture.Add<RemotePicture>();
}

// The press reads `onSubTabSelected` when it happens, because `GameInfoItems::Initialize` assigns
// that action only after the row exists.
void BuildChapter(Kit::Box row) {
    const Ref<GameInfoSubItems> chapter = row.Add<GameInfoSubItems>();
    const auto tab = row.Tab("Game Book", {chapter, [chapter] { chapter->onSubTabSelected(); }}).Named("Chapter");
    chapter->titleText = tab->label;
    chapter->selectedIndicator = tab->marker;
}

void BuildCareer(Kit::Box column) {
    const Ref<GameInfoItems> career = column.Add<GameInfoItems>();
    const auto row = column.MenuRow("book", "Game Book", {career, &GameInfoItems::OnCareerTabSelected}).Named("Career");
    career->titleText = row->label;
    career->arrow = row->Object().FindDescendant("RowChevron")->GetComponent<Icon>();
    const Kit::Box chapters = column.TabColumn();
    career->subTabsParent = chapters;
    // `GameInfoItems::Initialize` copies this once for each chapter, into the column assigned
    // above.
    career->subTabPrefab = chapters.Template("SubTab", BuildChapter);
}

}  // namespace

void BuildWhatsNewView(WhatsNewView& view, Kit::Screen screen) {
    constexpr float TallestList = 620;
    const auto dialog = screen.Dialog("Whats New", {&view, &WhatsNewView::OnBack});
    const auto list = dialog.Scroll().MaxHeight(TallestList);
    view.itemsParent = list->content->ObjectRef();
    // Both templates carry a WhatsNewUIItem, since the view asks each copy for one and calls
    // `InitItem` on it.
    view.descriptionTextUIItem = list.Template("TextRow", [](Kit::Box row) {
        row.Add<WhatsNewUIItem>();
        row.Card().Paragraph();
    });
    view.imageUIItem = list.Template("PictureRow", [](Kit::Box row) {
        row.Add<WhatsNewUIItem>();
        AddWidePicture(row);
    });
    dialog.PrimaryButton("Okay", {&view, &WhatsNewView::OnBack});
}

void BuildGameInfoView(GameInfoView& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Game Book", {&view, &GameInfoView::OnBack});
    const auto body = screen.Body();
    const auto careers = body.Panel().Width(Kit::Measure::Narrow).Scroll();
    view.tabsParent = careers->content->ObjectRef();
    view.careerTabPrefab = careers.Template("CareerTab", BuildCareer);

    const auto page = body.Panel().Grow();
    const auto strip = page.Scroll();
    view.pages = strip;
    view.imageParent = strip->content->ObjectRef();
    view.imagePrefab = strip.Template("Page", AddWidePicture);
    // It belongs to the page and not to the strip, so clearing the pictures leaves it alone.
    view.loader = page.At(Kit::Anchor::Centre).Spinner(Kit::Size::Large).Hidden();
}

}  // namespace NORV::Velkor
