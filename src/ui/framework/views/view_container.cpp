/*
 * Finds a view type in a list, picks the template for the language direction and builds the view
 * from it asynchronously. The outcome goes to a callback, which gets a null view on failure, so
 * callers must check for it.
 */
#include "ui/framework/views/view_container.h"

#include "ui/framework/views/base_view.h"
#include "ui/framework/views/ui_manager.h"

namespace NORV {

// A linear search. The pointer leads into `views`, so it must not be kept across a change to that
// list.
const ViewContainer::ViewItem* ViewContainer::TryGetViewItem(TypeId viewType) const {
    const auto found = std::ranges::find(views, viewType, &ViewItem::viewType);
    return found == views.end() ? nullptr : &*found;
}

bool ViewContainer::HasRtlView(TypeId viewType) const {
    const ViewItem* item = TryGetViewItem(viewType);
    if (!item) {
        Log::Error("Type didn't get in container.");
        return false;
    }
    return item->rtlAssetReference.IsSet();
}

AssetReference ViewContainer::ChooseTemplate(const ViewItem& item) const {
    if (!isRtlViews) return item.assetReference;
    if (item.rtlAssetReference.IsSet()) return item.rtlAssetReference;
    Log::Error("{0} -> Null View's RTL Assets", item.viewType.FullName());
    return item.assetReference;
}

void ViewContainer::GenerateView(TypeId viewType, UIManager& manager, Action<Ref<BaseView>> result) const {
    const ViewItem* item = TryGetViewItem(viewType);
    // The manager reports it.
    if (!item) return result(nullptr);
    const auto build = [&manager, result](const TemplateHandle& load) {
        Ref<BaseView> view;
        // A failed load skips the build, and the callback still runs, with the null `view`.
        if (load.Succeeded()) {
            Log::Guarded("generating a view",
                         [&] { view = load.Result()->Build(manager.ViewParent())->GetComponent<BaseView>(); });
        }
        result(view);
    };
    // The template is chosen now, so a change of `isRtlViews` during the load does not affect this
    // view. The manager is passed as owner because `build` holds it by reference.
    Catalogue::LoadAsync<ObjectTemplate>(&manager, ChooseTemplate(*item)).OnCompleted({&manager, build});
}

void ViewContainer::DestroyView(BaseView& view) const {
    view.Object().Destroy();
}

}  // namespace NORV
