/*
 * Builds the store screen from code and registers it with the other popups of the store. The
 * screen is a title bar, a side strip of tabs and a stack of hidden pages, one for each tab. The
 * key page makes all its cards at once, while the engine-token and nitro pages get a recycling
 * list and a builder for one column of two cards. The builders create objects and hand references
 * to the components, which later fill in prices, amounts and pictures from the catalogue. Tabs
 * ties each page to its button by index, so pages must be added in rising order.
 */
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/offers/offer_views.h"
#include "ui/screens/season_pass/season_pass_views.h"
#include "ui/screens/spin_wheel/spin_wheel_views.h"
#include "ui/screens/store/celebration_views.h"
#include "ui/screens/store/reward_view.h"
#include "ui/screens/store/shop_packs.h"
#include "ui/screens/store/shop_view.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

// Columns and lists work out their height from this: two cards and the gap between them, 2 × 300
// plus Space::Normal. A change here resizes them all together.
constexpr Vector2 PackSize{260, 300};
constexpr float PackPicture = 112;
constexpr float SlotWidth = 72;
// Four columns of two hold eight key packs. ShopKeyHandler shows no more than fit and logs an
// error beyond that, so this has to grow with the catalogue.
constexpr int KeyColumns = 4;
/// The catalogue sells six packs of engine tokens and six of nitro, two to a column; more would scroll.
constexpr int PackColumns = 3;

/// A pack's picture, its quantity and a row beneath for the price or the bonus.
struct PackCard {
    Piece<Image> picture;
    Piece<Text> quantity;
    // The spinner takes the picture's place while the picture loads; the footer comes back empty
    // for the caller to fill.
    Box spinner, footer;
};

// Lays out what key, engine-token and nitro cards have in common. The stage keeps a fixed size of
// its own, so the quantity below does not jump when the picture is hidden and the spinner, pinned
// to the centre, is shown.
PackCard FillPackCard(Box card) {
    card.Pad(Space::Normal, Space::Tight).Spacing(Space::Tight).Centred();
    const Box stage = card.Child("Stage").Sized(PackPicture, PackPicture);
    const auto picture = stage.Picture(Size::Large).Sized(PackPicture, PackPicture);
    const Box spinner = stage.Spinner().Pinned(Anchor::Centre);
    const auto quantity = card.Heading().Centred();
    return {picture, quantity, spinner, card.Row(Space::Tight).Centred()};
}

// Makes one card that is bought with keys. The component has the concrete type Item, but the
// column keeps it through a reference to the base, ShopPackItem, which is all that ShopPackColumn
// needs to fill it.
template <class Item>
void BuildPackItem(Box column, Ref<ShopPackItem>& slot, Ref<ShopBoostsView> boosts) {
    const Ref<Item> item = column.Add<Item>();
    const auto card = column.CardButton({item, &ShopPackItem::OnPurchaseKeys}).Sized(PackSize.x, PackSize.y);
    const PackCard parts = FillPackCard(card);
    item->itemIcon = parts.picture;
    item->loadingEngineAnimation = parts.spinner;
    item->numberOfDecalToken = parts.quantity;
    const auto price = parts.footer.Pill().Spacing(Space::Tight);
    price.Picture(Size::Tiny)->SetSprite(CurrencyIcon(CurrencyType::Key));
    item->itemPrice = price.Strong();
    // Only nitro cards have this member. With a plain `if` the assignment would also be compiled
    // for engine-token cards and fail there.
    if constexpr (std::same_as<Item, ShopNitroItem>) item->shopBoostsView = boosts;
    slot = item;
}

/// Each item sits on a card of its own, so that a tap on the card buys it.
template <class Item>
ObjectBuilder PackColumnBuilder(Ref<ShopBoostsView> boosts = {}) {
    // The list calls this builder long after the function has returned, so the reference to the
    // view is captured by value.
    return [boosts](SceneObject& object) {
        const Box box = Box(object).Sized(PackSize.x, PackSize.y * 2 + Space::Normal);
        const Ref<ShopPackColumn> column = box.Add<ShopPackColumn>();
        const Box cell = box.Column(Space::Normal);
        cell.Rectangle().Stretch();
        // The first slot becomes the upper card and the second the lower one. InTwoRows orders the
        // packs to match, so swapping the two would swap the rows.
        for (Ref<ShopPackItem>* slot : {&column->shopEngineTokenFirstItem, &column->shopEngineTokenSecondItem}) {
            BuildPackItem<Item>(cell.Column(Space::None), *slot, boosts);
        }
    };
}

// Makes one card that is bought with money, which is why its price pill has no key icon. The two
// chips in the corners start without text; ShopKeyItem::SetItemDetails writes them and hides those
// that do not apply.
void BuildKeyPack(Box column, Ref<ShopKeyItem>& slot) {
    const Ref<ShopKeyItem> item = slot = column.Add<ShopKeyItem>();
    const auto card = column.CardButton({item, &ShopKeyItem::OnPurchase}).Sized(PackSize.x, PackSize.y);
    const PackCard parts = FillPackCard(card);
    item->itemPrice = parts.footer.Pill().Strong();
    item->itemIcon = parts.picture;
    item->loadingEngineAnimation = parts.spinner;
    item->numberOfKeys = parts.quantity;
    // "+ 10" keeps its sign before its number in Arabic too.
    const auto bonus = card.Chip({}, Palette::Good).Unmirrored().Pinned(Anchor::TopStart, Vector2(Space::Tight));
    // One chip serves both members: bonusKeys writes its text, freeKeys switches it on and off.
    // The discount chip below is shared in the same way.
    item->bonusKeys = bonus;
    item->freeKeys = bonus;
    const auto discount = card.Chip({}, Palette::Drifter).Pinned(Anchor::TopEnd, Vector2(Space::Tight));
    item->discountPercentage = discount;
    item->discountBox = discount;
}

// Builds both looks of a slot into the same well, the collected one hidden. FreeShopKeyItem::Init
// then switches them in opposite directions, so that one of the two is showing.
void BuildFreeKeySlot(Box cell) {
    FreeShopKeyItem& slot = *cell.Add<FreeShopKeyItem>();
    const auto well = cell.Width(SlotWidth).Well().Pad(Space::Tight, Space::Normal).Spacing(Space::Tight).Centred();
    const Box open = well.Column(Space::Tight).Centred();
    open.Picture(Size::Tiny)->SetSprite(CurrencyIcon(CurrencyType::Key));
    slot.unClaimedTextAmount = open.Strong().Centred();
    slot.unclaimedLook = open;
    const Box taken = well.Column(Space::Tight).Centred().Hidden();
    taken.Icon("check_circle").Tinted(Palette::Good);
    slot.toClaimTextAmount = taken.Strong().Centred().Tinted(Palette::Muted);
    slot.claimedLook = taken;
}

void BuildKeys(ShopKeyView& view, Box page) {
    const Box row = page.Row(Space::Roomy).Grow().AlignItems(Align::Stretch);
    // The two rows stand in the middle of a tall page, as the other packs' do.
    const Box shelf = row.Column(Space::None).Grow().Justify(Align::Centre);
    const auto packs =
        shelf.ScrollAcross(Space::Normal).Grow(0).Height(PackSize.y * 2 + Space::Normal).Named("KeyPacks");
    // The handler sits on the row of columns itself and reads the catalogue when it is enabled, so
    // nothing about the packs is known while the page is being built.
    const Ref<ShopKeyHandler> handler = packs.Add<ShopKeyHandler>();
    for (int i = 0; i < KeyColumns; ++i) {
        // Columns start hidden. ShopKeyColumn::InitializingItem shows those that receive at least
        // one pack, so a short catalogue leaves no empty columns.
        const Box column = packs.Column(Space::Normal).Hidden();
        const Ref<ShopKeyColumn> keys = column.Add<ShopKeyColumn>();
        BuildKeyPack(column.Column(Space::None), keys->shopKeyFirstItem);
        BuildKeyPack(column.Column(Space::None), keys->shopKeySecondItem);
        handler->shopKeyColumns.push_back(keys);
    }

    const auto free = row.Card().Width(Measure::Narrow + Space::Wide).Spacing(Space::Normal).Named("FreeKeys");
    free.Section("Store Free Keys");
    free.Paragraph("Store Free Keys Message");
    const Box slots = free.Row(Space::Tight).Centred();
    view.parent = slots;
    view.freeShopKeyItem = slots.Template("Slot", BuildFreeKeySlot).Object().GetComponent<FreeShopKeyItem>();
    // The list runs in the order of the slots on the screen. ShopKeyView::MakeSlots inserts before
    // its last entry, so both ends have to be in it from the start.
    view.instantiatedItems = {view.freeShopKeyItem,
                              slots.Template("LastSlot", BuildFreeKeySlot).Object().GetComponent<FreeShopKeyItem>()};
    free.Centre().Emblem("vpn_key", Palette::Accent, Size::Huge);
    const Box available = free.Column(Space::Tight);
    view.freeKeysButton = available.PrimaryButton("Store Watch For Keys", {&view, &ShopKeyView::OnFreeKeys}, "redeem")
                              .Named("FreeKeysButton");
    view.availablePanel = available;
    // Takes turns with the panel of the button above: ShopKeyView shows the one and hides the
    // other, depending on whether another ad may be watched.
    const Box cooldown = free.Column(Space::Tight).Centred().Hidden();
    cooldown.Caption("Store Next Free Keys");
    view.timerText = cooldown.Heading().Centred().Unmirrored();
    view.cooldownPanel = cooldown;
}

Ref<RecyclingList> AddPackList(Box page, ObjectBuilder build) {
    // Tall screens leave room above and below the two rows, and wide ones beside the columns.
    const auto list = page.Centre().ListAcross({}, "Store No Packs").Grow(0).Height(PackSize.y * 2 + Space::Normal);
    // Room for exactly three columns and the two gaps between them: 3 × 260 = 780 plus twice the
    // list's spacing.
    list.MaxWidth(PackColumns * PackSize.x + (PackColumns - 1) * list->spacing);
    // A cell is already a whole column of two cards, so a line of the list must hold just one
    // cell.
    list->cellsPerLine = 1;
    return list;
}

void BuildEngineTokens(ShopEngineTokenView&, Box page) {
    page.Caption("Store Engine Tokens Message");
    const Ref<RecyclingList> list = AddPackList(page, {});
    const Ref<ShopEngineTokenHelper> helper = list->Object().AddComponent<ShopEngineTokenHelper>();
    // The cells come from the helper's builder, which is why the list itself is given an empty
    // one.
    helper->item = PackColumnBuilder<ShopEngineTokenItem>();
}

// Differs from the engine-token page in its header with the player's nitro. Each card gets a
// reference to this view, so that ShopNitroItem can refresh that count after a purchase.
void BuildNitro(ShopBoostsView& view, Box page) {
    const auto header = page.Pill().Spacing(Space::Tight).AlignSelf(Align::Start);
    header.Icon("bolt").Tinted(Palette::Accent);
    header.Caption("Store Your Nitro");
    view.numberOfBoostsText = header.Strong().Named("NitroCount");
    const Ref<RecyclingList> list = AddPackList(page, {});
    const Ref<ShopNitroHelper> helper = list->Object().AddComponent<ShopNitroHelper>();
    helper->item = PackColumnBuilder<ShopNitroItem>(&view);
}

void BuildCars(ShopCarView&, Box) {}

// What every tab of the strip shares while the store is being built. The handler's buttons and
// views and the store's tab transforms are parallel lists: entry i in each belongs to tab i, so
// they must grow together.
struct Tabs {
    ShopView& view;
    Box strip, stack;
    Ref<TabGroupHandler> tabs;
    // A hidden object that fills the button list at indices without a tab, so that those entries
    // still refer to an object.
    Ref<SceneObject> unused;

    // Adds a page and its button under one index and returns the button. Page is deduced from the
    // build function, which receives the new component together with the box it is to fill.
    template <class Page>
    Ref<SceneObject> Add(int index, Key key, IconName icon, void (*build)(Page&, Box)) const {
        Fill(index);
        // Pages start hidden; which one to show is left to the tab handler.
        const Box page = stack.Column().Named(std::string(key) + " Page").Hidden();
        const Ref<Page> panel = page.Add<Page>();
        build(*panel, page);
        tabs->selectedView.push_back(panel);
        // The handler and the index are copied into the callback, because the Tabs object is local
        // to BuildShopView and gone by the time anyone taps.
        const auto tab = strip.Tab(key, {tabs, [tabs = tabs, index] { tabs->OnSelectTab(index); }}, icon);
        tabs->selectedButtons.push_back(tab->marker);
        // Its icon pulses when it is chosen.
        view.selectedTabTransforms.push_back(&tab.Object().template GetComponentInChildren<NORV::Icon>()->Object());
        // Keyed by the type of the page, so that a button can be found without knowing its index.
        view.buttonDictionary.insert_or_assign(TypeId::Of<Page>(), &tab.Object());
        return &tab.Object();
    }

    /// A page that another screen folder builds, which the store knows only by its type.
    Ref<SceneObject> AddPage(int index, Key key, IconName icon, TypeId type,
                             const std::function<Ref<VelkorBaseView>(Box)>& build) const {
        // Works like Add, except that the callback creates the page's component itself and returns
        // it. The type is therefore passed in for the dictionary.
        Fill(index);
        const Box page = stack.Column().Named(std::string(key) + " Page").Hidden();
        tabs->selectedView.push_back(build(page));
        const auto tab = strip.Tab(key, {tabs, [tabs = tabs, index] { tabs->OnSelectTab(index); }}, icon);
        tabs->selectedButtons.push_back(tab->marker);
        view.selectedTabTransforms.push_back(&tab.Object().template GetComponentInChildren<NORV::Icon>()->Object());
        view.buttonDictionary.insert_or_assign(type, &tab.Object());
        return &tab.Object();
    }

    /// Indices that other screens tie to pages which the store does not hold yet stay empty.
    void Fill(int index) const {
        // With one tab added and the next at index 3, this pads entries 1 and 2 and the new tab
        // lands on 3. It cannot go back: an index below the current size adds no padding, and the
        // tab would land at the end instead.
        while (std::ssize(tabs->selectedButtons) < index) {
            tabs->selectedButtons.push_back(unused);
            tabs->selectedView.push_back({});
            view.selectedTabTransforms.push_back({});
        }
    }
};

void BuildShopView(ShopView& view, Screen screen) {
    screen.Backdrop();
    const auto title = screen.TitleBar("Store", {&view, &ShopView::OnBack});
    // Looked up before the top bar is added, since that brings a settings button of its own which
    // the search could otherwise meet.
    view.viewBackButton = title.Object().GetComponentInChildren<Button>();
    const Ref<TopBarView> bar =
        AddTopBar(view, title, {CurrencyType::Coin, CurrencyType::Key, CurrencyType::EngineToken});
    view.settingsButton = bar->settingsButton;
    // A clear image over the whole header, hidden until it is needed. The side column gets one
    // like it below.
    view.headerBlocker = title.Overlay().Named("HeaderBlocker").Hidden();
    view.headerBlocker->AddComponent<Image>()->SetColor(Colors::Clear);

    const Box body = screen.Body();
    const Box side = body.Column().Width(Measure::Narrow);
    const Box strip = side.TabColumn();
    side.Spacer();
    side.Button("Store Free Coins", {&view, &ShopView::OnFreeCoins}, "smart_display").Named("FreeCoins");
    view.buttonBlocker = side.Overlay().Named("ButtonBlocker").Hidden();
    view.buttonBlocker->AddComponent<Image>()->SetColor(Colors::Clear);

    // The tab handler lives on the strip, and the pages share one stack, so they lie in the same
    // place and only the chosen one should be active.
    const Tabs tabs{view, strip, body.Panel().Grow().Stack().Grow(), strip.Add<TabGroupHandler>(),
                    strip.Child("Unused").Hidden()};
    view.tabGroupHandler = tabs.tabs;
    tabs.tabs->parentView = &view;
    // The store picks its tab itself, from the record it is shown with, which a default choice would overwrite.
    tabs.tabs->selectDefaultOnEnable = false;
    // The order of these calls has to follow the ShopTab values, as Tabs::Fill can only pad
    // forwards. The buttons that the view addresses directly are kept from the return values.
    tabs.Add(ShopTab::Keys, "Store Keys", "vpn_key", BuildKeys);
    view.decalTokenButton = tabs.Add(ShopTab::EngineTokens, "Store Engine Tokens", "settings", BuildEngineTokens);
    view.nitroBoostButton = tabs.Add(ShopTab::Nitro, "Store Nitro", "bolt", BuildNitro);
    view.seasonPassButton = tabs.AddPage(ShopTab::SeasonPass, "Store Season Pass", "workspace_premium",
                                         TypeId::Of<SeasonPassShopView>(), AddSeasonPassShopPage);
    // Capturing the view by reference is enough here, because AddPage calls the builder before it
    // returns.
    tabs.AddPage(ShopTab::SpinWheel, "Store Spin Wheel", "autorenew", TypeId::Of<SpinWheelView>(),
                 [&view](Box page) { return AddSpinWheelPage(page, &view); });
    tabs.AddPage(ShopTab::Offers, "Store Offers", "local_offer", TypeId::Of<ShopOffersView>(),
                 [&view](Box page) { return AddShopOffersPage(page, &view); });
    tabs.Add(ShopTab::Cars, "Store Cars", "directions_car", BuildCars);
}

}  // namespace

// Ties each builder to the layers its view may appear on. The store belongs to Main alone, while
// the reward popup and the overlay of flying icons are registered for Gameplay as well.
void RegisterStoreViews() {
    RegisterView({ViewLayer::Main}, BuildShopView);
    RegisterView({ViewLayer::Main, ViewLayer::Gameplay}, BuildRewardView);
    RegisterView({ViewLayer::Main, ViewLayer::Gameplay}, BuildRewardVFXView, ViewMotion::None);
    RegisterView({ViewLayer::Main}, BuildGiftFeedbackView);
    RegisterView({ViewLayer::Main}, BuildLevelUpView);
    RegisterView({ViewLayer::Global}, BuildRankUpView);
}

}  // namespace NORV::Velkor
