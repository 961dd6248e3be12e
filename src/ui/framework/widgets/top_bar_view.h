#pragma once

// The strip of balances and shortcuts at the top of the menu screens. In a layout:
//
//     AddTopBar(view, screen.TitleBar("Garage", {&view, &GarageView::OnBack}));

#include "economy/data/inventory.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

class CurrencyBinder;

struct TopBarViewData : ViewDataContext {
    Ref<BaseView> baseView;
    /// The store must not lead back to the base view.
    bool isViewNotStackable = false;
};

class TopBarView final : public VelkorDataView<TopBarViewData> {
public:
    /// Active while the bar is.
    std::vector<Ref<SceneObject>> objectsToActivate;
    std::vector<Ref<CurrencyBinder>> currencyBinders;
    Ref<SceneObject> settingsButton;

    const std::vector<Ref<CurrencyBinder>>& CurrencyBinders() const { return currencyBinders; }
    void OnSettingsClick();
    void OnCurrency();
    void OnEngineCurrency();
    bool IsShopView() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OpenStore(int tabIndex);
};

/// Adds the bar to a row, with a counter for each of those currencies, and makes it the view's `topBarView`.
Ref<TopBarView> AddTopBar(VelkorBaseView& view, Kit::Box row,
                          std::initializer_list<CurrencyType> currencies = {CurrencyType::Coin, CurrencyType::Key,
                                                                            CurrencyType::EngineToken});

/// One counter by itself. With an action it can be tapped, and shows a plus. It is named "KeyCounter" and so on.
Ref<CurrencyBinder> AddCurrencyCounter(Kit::Box row, CurrencyType currency, Action<> onTap = {});

}  // namespace NORV::Velkor
