/*
 * Runs the common steps after a view appears and logs screen impressions. The steps that need a
 * VelkorUIManager are skipped when the context manager is of another kind or absent. The last
 * reported screen name sits in a shared asset, so reports from different views form one chain.
 */
#include "ui/framework/views/velkor_base_view.h"

#include "services/data/analytics_log_event.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/top_bar_view.h"

namespace NORV::Velkor {
namespace {

struct ScreenHistory : DataAsset {
    std::string lastOpenView;
};

}  // namespace

void VelkorBaseView::AfterShowView() {
    const Ref<VelkorUIManager> manager = ContextUIManager().As<VelkorUIManager>();
    // A view inside another, such as a tab, keeps its place in that view's layout.
    if (manager) Object().SetAsLastSibling();
    // This stands before the return below, so a view without such a manager still gets its top
    // bar.
    if (topBarView) topBarView->Show(TopBarViewData{.baseView = this});
    if (!manager) return;
    manager->RaiseBlurUiEvent();
    LogScreenImpression(GetType().Name());
}

void LogScreenImpression(const std::string& screenName, const std::string& parentScreenName) {
    // The exchange hands back the old name while storing the new one: reporting "A" and then "B"
    // logs "B" with last_screen_name "A".
    const std::string last = std::exchange(Asset<ScreenHistory>()->lastOpenView, screenName);
    Asset<AnalyticsLogEvent>()->Log(
        "screen_impression",
        {{"screen_name", screenName}, {"last_screen_name", last}, {"parent_screen_name", parentScreenName}});
}

}  // namespace NORV::Velkor
