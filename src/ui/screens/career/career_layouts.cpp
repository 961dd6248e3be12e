/*
 * Builds the widgets of four career views and stores in the views the references that their
 * methods later fill, show and hide. RegisterCareerViews ties the builders to their layers. The
 * display and progress screens share AddRank for the look of a rank and AddLadder for the
 * scrolling row of them, but use different item and handler types. On the progress screen, tabs,
 * pages and page tweens are kept in parallel lists, so the order in which they are added decides
 * which belong together.
 */
#include "platform/scene/catalogue.h"
#include "ui/framework/themes/career_theme_handler.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/postcard.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/career/career_missions.h"
#include "ui/screens/career/career_screens.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;

constexpr float RankWidth = 280;
constexpr float KnobSide = 64;

// The handler learns here which graphic to colour, but not yet for which career; PresentCareer
// calls Init on the view's handlers when data is shown. Call this after the graphic has been
// built.
void TintByCareer(VelkorBaseView& view, Ref<Graphic> graphic) {
    view.careerThemeHandlers.push_back(graphic->Object().AddComponent<CareerThemeHandler>());
    view.careerThemeHandlers.back()->imageToChangeColor = graphic;
}

// Returns the tween of the card's selection mark, which the selection view plays on a pick. The
// mark fades in over half of ViewMotionSeconds and goes out at once.
Ref<UITweenPreset> AddCareerCard(Kit::Box row, CareerType career, Action<> onPick) {
    const bool isPolice = career == CareerType::Police;
    const PostcardText text =
        isPolice ? PostcardText{"Police", "Police Career Motto"} : PostcardText{"Drifter", "Drifter Career Motto"};
    const auto card = AddPostcard(row, isPolice ? Postcards::CityAtNight : Postcards::HighwayAtDusk, text, onPick);
    card.At(Kit::Anchor::Top)
        .Picture(Kit::Size::Huge)
        ->SetSprite(Catalogue::Load<Sprite>(Asset<CareerData>()->Value().careerIcons[career]));

    const Ref<UITweenPreset> flash =
        card.SelectionMark().Tinted(isPolice ? Palette::Police : Palette::Drifter).Add<UITweenPreset>();
    // The mark's object is left switched on, so that the fade alone decides whether it is seen.
    flash->Object().SetActive(true);
    flash->inTween.uiTweeners = {UITweenerPreset::Fade(1, ViewMotionSeconds / 2)};
    flash->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0)};
    return flash;
}

void BuildCareerSelectionView(CareerSelectionView& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Choose Your Career", {&view, &CareerSelectionView::OnBack});
    const Kit::Box cards = AddPostcardRow(screen);
    view.drifterSelectTween = AddCareerCard(cards, CareerType::Drifter, {&view, &CareerSelectionView::OnDrifterCareer});
    view.policeSelectTween = AddCareerCard(cards, CareerType::Police, {&view, &CareerSelectionView::OnPoliceCareer});
}

// The pieces of a rank that the two kinds of item go on to fill in their own way.
struct RankParts {
    Kit::Box card, knob;
    Kit::Piece<Image> bar;
};

/// A card with the badge, above a knob from which the bar runs on to the next rank's knob.
RankParts AddRank(CareerDisplayItem& item, Kit::Box cell) {
    cell.Width(RankWidth).Spacing(Kit::Space::Roomy);
    const auto card = cell.Card().Centred().Spacing(Kit::Space::Tight);
    item.badgeIcon = card.Picture(Kit::Size::Large);
    item.rankName = card.Strong();

    const Kit::Box track = cell.Row(Kit::Space::None).Centred();
    // The knob sits in the middle of the cell, so its far edge is at 280 / 2 + 64 / 2 = 172; the
    // bar starts a Tight space beyond that.
    const float reach = (RankWidth + KnobSide) / 2 + Kit::Space::Tight;
    // The length of 280 - 64 = 216 is the stretch between the knobs of two cells that touch. Being
    // pinned, the bar can run out of its own cell and into the next.
    const Kit::Box link = track.Column().Width(RankWidth - KnobSide).Pinned(Kit::Anchor::Start, {reach, 0});
    item.fillProgressBackground = link;
    const auto bar = link.ProgressBar();
    const auto knob = track.Pill().Sized(KnobSide, KnobSide).Pad(0).Centred();

    item.itemTween = cell.Add<UITweenPreset>();
    item.itemTween->inTween.uiTweeners = {UITweenerPreset::Fade(1, ViewMotionSeconds),
                                          UITweenerPreset::Scale(1, ViewMotionSeconds, Ease::OutBack)};
    item.itemTween->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0), UITweenerPreset::Scale(0.8f, 0)};
    // A new item starts unseen and at 0.8 of its size, until its in tween is played.
    item.itemTween->SetStateOut();
    return {card, knob, bar};
}

// Here the rank's text stands in the knob; the card and the bar that AddRank returns need nothing
// more.
void BuildDisplayItem(Kit::Box cell) {
    CareerDisplayItem& item = *cell.Add<CareerDisplayItem>();
    item.rankText = AddRank(item, cell).knob.Strong();
}

// The knob is taken up by the three state icons, so the rank's text moves to a corner of the card.
void BuildProgressItem(Kit::Box cell) {
    CareerProgressItem& item = *cell.Add<CareerProgressItem>();
    const auto [card, knob, bar] = AddRank(item, cell);
    item.requiredXpText = card.Caption();
    item.rankText = card.At(Kit::Anchor::TopStart, Kit::Space::Normal).Strong().Tinted(Palette::Muted);
    item.fillProgressImage = bar;
    item.fillProgressGradientObject = bar.SelectionMark();
    // The lock alone starts visible, so an item looks like a rank still to come until its state is
    // set.
    item.completedKnob = knob.Icon("check").Tinted(Palette::Good).Hidden();
    item.currentKnob = knob.Icon("star").Tinted(Palette::Accent).Hidden();
    item.nextKnob = knob.Icon("lock", Kit::Size::Tiny).Tinted(Palette::Muted);
    // Added after the badge and the texts, so that it lies over them and dims them.
    const Ref<Image> tint = card.Overlay().Add<Image>();
    tint->SetColor(Palette::Ink.WithAlpha(0.35f));
    tint->SetCornerRadius(Kit::CornerRadius);
    item.blackTintImage = tint->ObjectRef();
    item.selectedCareer = card.SelectionMark();
    item.rankNameSelectedColor = Palette::Police;
    item.upComingRankMaterial = Palette::Muted;
    item.currentRankMaterial = Colors::White;
    item.pastRankMaterial = Palette::Text.WithAlpha(0.8f);
}

// Serves both ladder handlers, since both have a careerDisplayItem. The handler receives a
// template to work from, not finished ranks; the views pass it the career later, through InitData.
template <class Handler>
Ref<Handler> AddLadder(Kit::Box panel, Kit::CellBuilder buildItem) {
    const auto ladder = panel.Centre().AlignItems(Align::Stretch).ScrollAcross().Grow(0).Named("Ladder");
    const Ref<Handler> handler = ladder.Add<Handler>();
    handler->careerDisplayItem = ladder.Template("Rank", std::move(buildItem));
    return handler;
}

void BuildCareerDisplayView(CareerDisplayView& view, Kit::Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Choose Your Career", {&view, &CareerDisplayView::OnBack});
    const auto header = screen.Panel().AsRow(Kit::Space::Wide);
    view.iconImage = header.Picture(Kit::Size::Large);
    const Kit::Box words = header.Column(Kit::Space::Tight).Grow();
    view.titleText = words.Heading("Drifter Ranking");
    view.titleDescription = words.Paragraph();
    view.selectCareer =
        header.PrimaryButton("Select Career", {&view, &CareerDisplayView::OnSelectButton}, "check").Named("Select");
    TintByCareer(view, view.titleText);
    view.careerDisplayHandler = AddLadder<CareerDisplayHandler>(screen.Panel().Grow(), BuildDisplayItem);
}

/// A page of the progress screen, which fades in when its tab is chosen.
Kit::Box AddPage(CareerProgressView& view, Kit::Box pages, std::string_view name) {
    const Kit::Box page = pages.Column(Kit::Space::Normal).Named(std::string(name)).Grow();
    page.AlignItems(Align::Stretch);
    const Ref<UITweenPreset> tween = page.Add<UITweenPreset>();
    tween->inTween.uiTweeners = {UITweenerPreset::Fade(1, ViewMotionSeconds)};
    tween->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0)};
    // Page and tween get the same index, and OnTabChange uses one index for both lists.
    view.tabPages.push_back(page);
    view.tabTweens.push_back(tween);
    return page;
}

void AddTab(CareerProgressView& view, Kit::Box bar, Kit::Key key, Kit::IconName icon) {
    // Read before the button is added, so the first tab gets 0 and the second 1. The number must
    // match the page's place in tabPages.
    const int index = std::ssize(view.tabButtons);
    const Ref<TabGroupHandler> tabs = view.tabGroupHandler;
    // The callback holds its own copies of the handler reference and the index, as it runs long
    // after this call has returned.
    const auto tab = bar.Tab(key, {tabs, [tabs, index] { tabs->OnSelectTab(index); }}, icon);
    tabs->selectedButtons.push_back(tab->marker);
    view.tabButtons.push_back(Ref<Kit::TabButton>(tab));
}

// Puts the request button and the details of a running promotion into one strip.
// ManagePromotionElements shows at most one of the two.
void AddPromotion(CareerProgressView& view, Kit::Box page) {
    const Kit::Box strip = page.Row(Kit::Space::Roomy).Justify(Align::Centre);
    view.promotionButton =
        strip.PrimaryButton("Request Promotion", {&view, &CareerProgressView::OnRequestForPromotion}, "military_tech")
            .Named("Promote");
    const auto detail = strip.Card().AsRow(Kit::Space::Roomy).Pad(Kit::Space::Roomy, Kit::Space::Normal).Hidden();
    view.promotionDetailParent = detail;
    const Kit::Box wait = detail.Column(Kit::Space::Tight);
    wait.Caption("Promotion In Progress").Tinted(Kit::Palette::Muted);
    view.timerText = wait.Heading().Unmirrored().Named("PromotionTimer");
    view.payAmountToReduceTimeText = detail.Paragraph().MaxWidth(Kit::Measure::Narrow);
    const auto cut = detail.Button("Reduce Time", {&view, &CareerProgressView::ReduceTimer}, "bolt").Named("Cut");
    view.reduceTimerButton = cut;
    // The price lies inside the button, so that hiding reduceTimerButton takes the icon and the
    // amount with it.
    const Kit::Box price = cut.Row(Kit::Space::Tight);
    view.currencyIconInReduceTimeButton = price.Picture(Kit::Size::Tiny);
    view.amountTextOfReduceTimeButton = price.Strong().Unmirrored().Named("CutPrice");
}

void BuildCareerProgressView(CareerProgressView& view, Kit::Screen screen) {
    screen.Backdrop();
    const auto title = screen.TitleBar("Career Progress", {&view, &CareerProgressView::OnBack});
    view.viewTitleText = title;
    AddTopBar(view, title, {CurrencyType::Coin, CurrencyType::Key});
    const auto panel = screen.Panel().Grow();
    const Kit::Box header = panel.Row(Kit::Space::Roomy);
    view.iconImage = header.Picture();
    view.titleText = header.Heading("Drifter Ranking").Grow();
    view.switchButton =
        header.Button("Switch Career", {&view, &CareerProgressView::ShowCareerSelectionView}, "swap_horiz")
            .Named("Switch");
    TintByCareer(view, view.titleText);

    const Kit::Box bar = panel.TabBar().Named("CareerTabs");
    // Must come before the AddTab calls, which read the handler from the view.
    view.tabGroupHandler = bar.Add<TabGroupHandler>();
    // OnDataShown chooses the tab itself, by whether the player has the experience for a
    // promotion; a default choice would interfere with that.
    view.tabGroupHandler->selectDefaultOnEnable = false;
    AddTab(view, bar, "Career Missions", "flag");
    AddTab(view, bar, "Career Ranks", "military_tech");

    const Kit::Box pages = panel.Stack().Grow();
    // The pages are added in the order of the tabs: missions at 0, ranks at 1. Swapping one pair
    // without the other would open the wrong page.
    const Kit::Box missions = AddPage(view, pages, "MissionsPage");
    const Kit::Box reset = missions.Row(Kit::Space::Tight);
    reset.Icon("schedule").Tinted(Kit::Palette::Muted);
    reset.Caption("Missions Reset In").Tinted(Kit::Palette::Muted);
    view.resetMissionTimerText = reset.Caption().Bold().Unmirrored().Named("MissionReset");
    view.careerMissionHandler = AddCareerMissionList(missions.Column().Grow());

    const Kit::Box ranks = AddPage(view, pages, "RanksPage");
    // Made first, so that it lies behind the ladder.
    const Ref<Image> drifterGlow = ranks.Overlay().Add<Image>();
    drifterGlow->SetGradient(
        LinearGradient::Down(Kit::Palette::Drifter.WithAlpha(0), Kit::Palette::Drifter.WithAlpha(0.16f)));
    drifterGlow->SetCornerRadius(Kit::CornerRadius);
    drifterGlow->Object().SetName("DrifterRankBG");
    view.drifterCareerRankBG = drifterGlow;
    view.careerProgressHandler = AddLadder<CareerProgressHandler>(ranks, BuildProgressItem);
    // Lets a claimed mission refresh the ladder. It can be set only now, because the ladder is
    // made after the mission list.
    view.careerMissionHandler->careerProgressHandler = view.careerProgressHandler;
    // Added last, so that the strip follows the ladder in the page's column.
    AddPromotion(view, ranks);
}

// Only a shade is built here. What the player sees besides it are separate views, which
// CareerOnBoardingView looks up by the type of the tutorial step.
void BuildCareerOnBoardingView(CareerOnBoardingView&, Kit::Screen screen) {
    screen.EdgeShade();
}

}  // namespace

void RegisterCareerViews() {
    RegisterView({ViewLayer::Main}, BuildCareerSelectionView);
    RegisterView({ViewLayer::Main}, BuildCareerDisplayView);
    RegisterView({ViewLayer::Main}, BuildCareerProgressView);
    RegisterView({ViewLayer::Main, ViewLayer::Gameplay}, BuildCareerOnBoardingView);
}

}  // namespace NORV::Velkor
