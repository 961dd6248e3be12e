#pragma once

// The view manager: shows views by type, makes each when first asked for it, and keeps it for the next time.
// ShowView and HideView need only a forward declaration of the view.
//
//     manager->ShowView<ShopView>(ShopViewData{.tabIndex = 1});
//     manager->HideView<HomeView>(true, false);

#include <map>

#include "core/base/manager.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/data_asset.h"
#include "ui/data/view_data.h"

namespace NORV {

class BaseView;
class UIManager;
class ViewContainer;

struct StackableViewData {
    Ref<UIManager> uiManager;
    TypeId baseType;
    AnyViewData viewData;
};

/// What all view managers share.
struct ViewNavigation : DataAsset {
    Multicast<TypeId, Ref<UIManager>> onViewGenerationStarted;
    /// Before the view is prepared. The view is empty when it could not be made.
    Multicast<Ref<BaseView>, Ref<UIManager>> onViewGenerationComplete;
    /// The most entries that the back stack holds.
    int numberOfStacks = 10;
    /// The back stack; the last is its top.
    std::vector<StackableViewData> stackableViews;
};

class UIManager : public Manager {
public:
    struct ShowRequest {
        /// Empty for a request without data, as opposed to one whose data is missing.
        std::optional<AnyViewData> data;
        Action<> showCallback, hideCallback;
    };

    Asset<ViewContainer> viewContainer;
    Ref<SceneObject> viewParent;
    /// Shown when the back stack is empty.
    TypeId defaultStackView;

    ViewContainer& GetViewContainer() const;
    Ref<SceneObject> ViewParent() const { return viewParent; }

    template <class T>
    void ShowView() {
        ShowView(TypeId::Of<T>());
    }
    template <class T>
    void ShowView(AnyViewData data) {
        ShowView(TypeId::Of<T>(), std::move(data));
    }
    template <class T>
    void ShowView(Action<> showCallback, Action<> hideCallback, std::optional<AnyViewData> data = {}) {
        Request(TypeId::Of<T>(), {std::move(data), std::move(showCallback), std::move(hideCallback)});
    }
    void ShowView(TypeId type) { Request(type, {}); }
    void ShowView(TypeId type, AnyViewData data) { Request(type, {std::move(data)}); }

    template <class T>
    void HideView(bool addInStack = false, bool executeStack = false) {
        HideView(TypeId::Of<T>(), addInStack, executeStack);
    }
    /// Also takes back a request whose view is still being made.
    void HideView(TypeId type, bool addInStack = false, bool executeStack = false);

    /// The cached view, shown or not. It never makes one.
    template <class T>
    Ref<T> GetView() const {
        return GetView(TypeId::Of<T>()).template As<T>();
    }
    Ref<BaseView> GetView(TypeId type) const { return views.ValueOr(type, {}); }
    /// Open, or asked for and still being made.
    template <class T>
    bool IsShowing() const {
        return IsShowing(TypeId::Of<T>());
    }
    bool IsShowing(TypeId type) const;
    void RemoveView(TypeId type) { views.erase(type); }
    /// Builds a view now and keeps it hidden, for one that must listen before it is first shown.
    void PlaceView(TypeId type);

    void SetStackableLimit(int limit);
    void AddViewInStack(BaseView& view);
    /// Brings back the top of the back stack, or else the default view.
    void ShowStackableView();

    static bool IsRightToLeftLanguage(std::string_view localeCode);

protected:
    void BeforeManagerCreate() override;
    virtual void Request(TypeId type, ShowRequest request);

    OrderedMap<TypeId, Ref<BaseView>> views;

private:
    void OnViewGenerated(TypeId type, Ref<BaseView> view);
    bool PrepareView(TypeId type, Ref<BaseView> view);
    void Present(BaseView& view, const ShowRequest& request) const;
    void OnLanguageChange();
    void LoadViews(bool isRtl);
    void ReplaceView(TypeId type, Ref<BaseView> view);

    Asset<ViewNavigation> m_Navigation;
    /// The types being made, each with its latest request unless that was taken back.
    std::map<TypeId, std::optional<ShowRequest>> m_Generating;
};

}  // namespace NORV
