/*
 * Sets up one interface layer: its canvas, its container of views and its entry in a table through
 * which other code finds the manager. A show request goes to the base class first and is then
 * announced through events. A mission that names a destination view is resolved by searching the
 * containers of all layers.
 */
#include "ui/framework/views/velkor_ui_manager.h"

#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "platform/base/text.h"
#include "platform/canvas/canvas.h"
#include "ui/framework/views/view_container.h"

namespace NORV::Velkor {
namespace {

struct LayerSettings {
    AssetKey<ViewContainer> container;
    int sortingOrder;
};

// Indexed by the numeric value of ViewLayer, so the rows must keep the enum's order:
// ViewLayer::Main is 1 and gets "MainViews" with sorting order 10.
constexpr LayerSettings Layers[] = {{{"GlobalViews"}, 100}, {{"MainViews"}, 10}, {{"GameplayViews"}, 10}};

struct LayerManagers : DataAsset {
    std::map<ViewLayer, Ref<UIManager>> managers;
};

}  // namespace

AssetKey<ViewContainer> ContainerOf(ViewLayer layer) {
    return Layers[static_cast<int>(layer)].container;
}

Ref<UIManager> ViewManagerOf(ViewLayer layer) {
    // The map's operator[] adds an empty reference for a layer that has no entry yet, so the
    // caller must be ready for an empty result.
    return Asset<LayerManagers>()->managers[layer];
}

VelkorUIManager::VelkorUIManager(ViewLayer layer) : m_Layer(layer) {
    viewContainer = ContainerOf(layer);
}

void VelkorUIManager::BeforeManagerCreate() {
    Object().AddComponent<Canvas>()->SetSortingOrder(Layers[static_cast<int>(m_Layer)].sortingOrder);
    viewParent = Object().CreateChild("Views");
    viewParent->SetAsFirstSibling();
    RectTransform::Of(*viewParent).Stretch();
    Asset<LayerManagers>()->managers[m_Layer] = this;

    UIManager::BeforeManagerCreate();
    Asset(Events::GoToMission)->AddListener(this, &VelkorUIManager::OnGoMissionListener);
}

void VelkorUIManager::Request(TypeId type, ShowRequest request) {
    UIManager::Request(type, std::move(request));
    if (hasCameraControlOnView) Asset<SetViewVirtualCameraEvent>()->Raise({type, true});
    Asset<UIViewShownEvent>()->Raise(type);
}

void VelkorUIManager::ShowViewByType(TypeId type) {
    if (viewContainer->HasView(type)) ShowView(type);
}

void VelkorUIManager::OnGoMissionListener(const MissionScriptableEventArgs& args) {
    const auto* mission = dynamic_cast<const VelkorMission*>(args.mission.get());
    // A mission of another type, or one without a view name, asks for no navigation.
    if (!mission || IsBlank(mission->NavigationViewType())) return;
    for (const LayerSettings& layer : Layers) {
        for (const ViewContainer::ViewItem& item : Asset(layer.container)->views) {
            if (item.viewType.Name() != mission->NavigationViewType()) continue;
            // Each manager created listens and searches every layer, but ShowViewByType ignores a
            // type that its own container lacks. The error below is therefore logged when no layer
            // knows the name.
            ShowViewByType(item.viewType);
            return Log::Info(":: Showing View Thru Reflection ::");
        }
    }
    Log::Error("Not Found This Class -> {} In This Namespace -> NORV.Velkor.UI", mission->NavigationViewType());
}

}  // namespace NORV::Velkor
