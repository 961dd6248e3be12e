/*
 * Declares the workshop hub, whose widgets are public so that BuildCarUpgradeView can fill them
 * in. The click handlers share one private Open, and both showing overrides share ShowCar.
 */
#pragma once

#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/garage/garage_views.h"

namespace NORV::Velkor {

class CarDetailsHandler;
class CarUpgradeIconAnimation;
class TabGroupHandler;

/// The hub from which the selected car is customised.
class CarUpgradeView final : public VelkorDataView<CarUpgradeViewData> {
public:
    Ref<Text> carNameText;
    Ref<CarDetailsHandler> carDetailsHandler;
    Ref<SceneObject> secretPolicePanel;
    /// Tab 0 is the marked car, tab 1 the unmarked one.
    Ref<TabGroupHandler> secretPoliceTabGroupHandler;
    // The handlers pass these to Open, so that the tile that was pressed is the one that animates.
    Ref<CarUpgradeIconAnimation> paint, decal, engine, parts, rims, carTuning;

    void OnEngineUpgradeButtonClick();
    void OnPaintButtonClick();
    void OnDecalButtonClick();
    void OnRimsButtonClick();
    void OnTuneButtonClick();
    void OnPartsButtonClick();
    void ToggleSecretPolice(int tabIndex);
    void OnBack();

protected:
    void OnViewShown() override;
    void OnDataShown(const CarUpgradeViewData& data) override;
    void OnViewHideOver() override;
    void OnViewHidden() override;

private:
    void ShowCar();
    void RefreshSecretPolicePanel();
    // The screen changes after the icon's animation has begun, not before this returns.
    void Open(CarUpgradeIconAnimation& icon, TypeId screen, bool addInStack = false);

    // True only between OnBack and the end of the hiding that it starts.
    bool m_IsNeedToHideBlocker = false;
};

void BuildCarUpgradeView(CarUpgradeView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
