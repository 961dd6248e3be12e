/*
 * Builds and runs the strip of currency counters and the settings button. AddTopBar creates the
 * bar, makes it the view's topBarView and ties each counter's tap to a handler that opens the
 * store at a tab. OpenStore reads the bar's view data to tell the store where the player came
 * from, so that data and its baseView must be set before a counter is tapped.
 */
#include "ui/framework/widgets/top_bar_view.h"

#include "platform/base/enum_names.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/currency_binder.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/store/store_views.h"

namespace NORV::Velkor {

void TopBarView::OnEnable() {
    for (const Ref<SceneObject>& object : objectsToActivate) object->SetActive(true);
}

void TopBarView::OnDisable() {
    for (const Ref<SceneObject>& object : objectsToActivate) {
        // An object may be destroyed before the bar is disabled, for instance when a scene is torn
        // down.
        if (object) object->SetActive(false);
    }
}

void TopBarView::OnSettingsClick() {
    ViewManagerOf(ViewLayer::Global)->ShowView<GameSettingsView>();
}

void TopBarView::OnCurrency() {
    OpenStore(ShopTab::Keys);
}

void TopBarView::OnEngineCurrency() {
    OpenStore(ShopTab::EngineTokens);
}

bool TopBarView::IsShopView() const {
    return ViewData()->baseView->GetType() == TypeId::Of<ShopView>();
}

void TopBarView::OpenStore(int tabIndex) {
    const Ref<UIManager> garage = ViewManagerOf(ViewLayer::Main);
    if (!garage) return;
    // Copied before the store is shown, so the view hidden below is the one that was open at the
    // tap, even if showing the store changes the bar's data.
    const TopBarViewData data = *ViewData();
    const TypeId from = data.baseView->GetType();
    // A base view that must not be stacked is passed as an empty TypeId, while fromBaseView still
    // names it.
    garage->ShowView<ShopView>(ShopViewData{
        .tabIndex = tabIndex, .stackBaseView = data.isViewNotStackable ? TypeId() : from, .fromBaseView = from});
    // When the bar belongs to the store itself, hiding the base view would hide the store just
    // asked for.
    if (!IsShopView()) data.baseView->Hide(true, false);
}

Ref<CurrencyBinder> AddCurrencyCounter(Kit::Box row, CurrencyType currency, Action<> onTap) {
    constexpr float LeastAmountWidth = 56, IconSide = 48;
    const auto pill = row.Pill().Named(std::string(EnumName(currency)) + "Counter").Spacing(Kit::Space::Normal);
    const auto icon = pill.Picture(Kit::Size::Tiny).Sized(IconSide, IconSide);
    icon->SetSprite(CurrencyIcon(currency));
    const auto amount = pill.Strong().Literal("0").MinWidth(LeastAmountWidth).Centred();
    // Without an action the counter gets neither the plus nor a touch area, and is display only.
    if (onTap) {
        pill.Icon("add_circle").Tinted(Kit::Palette::Accent);
        pill.TouchArea(onTap);
    }

    const Ref<CurrencyBinder> binder = pill.Add<CurrencyBinder>();
    binder->currencyType = currency;
    binder->currencyCount = amount;
    // The icon and the amount each serve twice: the icon is also what shakes, and the amount what
    // scales.
    binder->currencyImageRectTransform = icon;
    binder->scaleAnimationRectTransform = amount;
    binder->shakeAnimationRectTransform = icon;
    return binder;
}

Ref<TopBarView> AddTopBar(VelkorBaseView& view, Kit::Box row, std::initializer_list<CurrencyType> currencies) {
    const Kit::Box strip = row.Row().Named("TopBar");
    const Ref<TopBarView> bar = view.topBarView = strip.Add<TopBarView>();
    for (const CurrencyType currency : currencies) {
        // Only engine tokens have a tab of their own here; the other currencies, coins included,
        // open the Keys tab.
        const bool isEngine = currency == CurrencyType::EngineToken;
        const Action<> openStore{bar, isEngine ? &TopBarView::OnEngineCurrency : &TopBarView::OnCurrency};
        bar->currencyBinders.push_back(AddCurrencyCounter(strip, currency, openStore));
    }
    bar->settingsButton = strip.IconButton("settings", {bar, &TopBarView::OnSettingsClick}).Named("Settings");
    return bar;
}

}  // namespace NORV::Velkor
