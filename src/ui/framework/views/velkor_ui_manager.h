#pragma once

// The game's view manager. There is one for each layer of the interface: GlobalUIManager above everything,
// MainUIManager in the garage and GamePlayUiManager in play.

#include "core/data/game_state.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/ui_manager.h"

namespace NORV::Velkor {

class GlobalUIManager;
class MainUIManager;
struct MissionScriptableEventArgs;

enum class ViewLayer { Global, Main, Gameplay };

/// The container that holds a layer's views.
AssetKey<ViewContainer> ContainerOf(ViewLayer layer);

/// The manager of a layer, while its scene is loaded.
Ref<UIManager> ViewManagerOf(ViewLayer layer);
/// For the other managers' own operations. Empty while their scene is not loaded.
Ref<GlobalUIManager> GlobalUI();
Ref<MainUIManager> MainUI();

/// It makes its own object the layer's canvas. Its hooks are those of every manager (`ManagerHooks`).
class VelkorUIManager : public UIManager, protected ManagerHooks {
public:
    explicit VelkorUIManager(ViewLayer layer);

    /// Whether the garage camera follows the views that this manager shows.
    bool hasCameraControlOnView = false;

    void RaiseBlurUiEvent() const { m_BlurUIEvent->Raise(); }
    /// Does nothing for a view that this layer does not hold.
    void ShowViewByType(TypeId type);

protected:
    void BeforeManagerCreate() final;
    void AfterManagerCreate() final { CreateHooks(*this); }
    void OnEnable() final { EnableHooks(); }
    void OnDisable() final { DisableHooks(); }
    void Request(TypeId type, ShowRequest request) override;

private:
    void OnGoMissionListener(const MissionScriptableEventArgs& args);

    ViewLayer m_Layer;
    Asset<SimpleScriptableEvent> m_BlurUIEvent{Events::BlurUI};
};

}  // namespace NORV::Velkor
