// Which event of the chase opens which screen. The manager of play calls this once, in career play.

#include "gameplay/career/data/career_data.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/hud/chase/chase_layouts.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/chase/license_views.h"

namespace NORV::Velkor {

void RegisterChaseViews() {
    RegisterView<PoliceLicenseView>({ViewLayer::Gameplay}, BuildPoliceLicenseView);
    RegisterView<DrifterLicenseView>({ViewLayer::Gameplay}, BuildDrifterLicenseView);
}

void ListenForChaseScreens(VelkorUIManager& manager) {
    const Asset<CareerData> career;
    if (auto* police = career->GetPlayerProgression<PoliceCareerProgression>()) {
        police->checkIdPopupAction.Add(&manager, [&manager](const LicenseIdData& license,
                                                            const Action<bool, bool>& response,
                                                            const Action<>& showAnimationOver) {
            manager.ShowView<PoliceLicenseView>(
                showAnimationOver, {}, PoliceLicenseViewData{.licenseIdData = license, .onCheckIDResponse = response});
        });
    }
    if (auto* drifter = career->GetPlayerProgression<DrifterCareerProgression>()) {
        drifter->showIdPopupAction.Add(&manager, [&manager](const Action<bool>& response) {
            manager.ShowView<DrifterLicenseView>(DrifterLicenseViewData{.onShowIDResponse = response});
        });
    }
}

}  // namespace NORV::Velkor
