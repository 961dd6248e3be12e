#pragma once

#include "platform/tween/tween.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/garage/garage_views.h"

namespace NORV {
class UITweenPreset;
}

namespace NORV::Velkor {

class CarInformationItemRect;

/// Presents a new car: the camera sweeps round it, its name plate shows, and the view closes by itself.
class CarShowcaseView final : public VelkorDataView<CarShowcaseViewData> {
public:
    Ref<UITweenPreset> carDetailTween, tapToContinueTween;
    Ref<CarInformationItemRect> carInformationItemRect;

    void OnBack() { Hide(false, false); }
    /// A tap before the car has been named names it, rather than closing the view on a car that the player never saw
    /// named; a tap after that closes the view.
    void OnTap();

protected:
    bool OnDataShowing(const CarShowcaseViewData& data) override;
    void OnDataShown(const CarShowcaseViewData& data) override;
    /// Runs the request's hide callback.
    void OnViewHiding() override;
    void OnViewHidden() override;
    void OnViewCreate() override;

private:
    void OnCarShowcaseFinished();
    void ShowNamePlate();

    Action<> m_HideViewCallback;
    bool m_IsNamed = false;
    Tween m_CloseDelay;
};

void BuildCarShowcaseView(CarShowcaseView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
