#include "ui/framework/views/view_container.h"

#include "ui/framework/views/base_view.h"
#include "ui/framework/views/ui_manager.h"

namespace NORV {

const ViewContainer::ViewItem* ViewContainer::TryGetViewItem(TypeId viewType) const {
    const auto found = std::ranges::find(views, viewType, &ViewItem::viewType);
    return found == views.end() ? nullptr : &*found;
}

void ViewContainer::GenerateView(TypeId viewType, UIManager& manager, Action<Ref<BaseView>> result) const {
    const ViewItem* item = TryGetViewItem(viewType);
    if (!item) {
        Log::Error("The view {} has no template.", viewType.Name());
        return result(nullptr);
    }
    const auto build = [&manager, result](const TemplateHandle& load) {
        Ref<BaseView> view;
        if (load.Succeeded()) {
            Log::Guarded("generating a view",
                         [&] { view = load.Result()->Build(manager.ViewParent())->GetComponent<BaseView>(); });
        }
        result(view);
    };
    Catalogue::LoadAsync<ObjectTemplate>(&manager, item->assetReference).OnCompleted({&manager, build});
}

void ViewContainer::DestroyView(BaseView& view) const {
    view.Object().Destroy();
}

}  // namespace NORV
