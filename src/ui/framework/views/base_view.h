#pragma once

// A screen or popup, which a UIManager shows and hides. Game screens derive from the classes of velkor_base_view.h.

#include "platform/scene/component.h"
#include "ui/data/view_data.h"

namespace NORV {

class UIManager;
class ViewAnimationAddOn;

class BaseView : public Component {
public:
    BaseView();
    ~BaseView() override;

    /// Without one the view appears and goes at once.
    std::unique_ptr<ViewAnimationAddOn> viewAnimationAddOn;
    /// Never cached: every request makes a new one.
    bool alwaysGenerateNew = false;
    bool destroyOnHide = false;
    /// Goes on the back stack at every hide, whatever the caller asks.
    bool alwaysInStack = false;

    Multicast<> OnShowAnimationStart, OnShowAnimationOverAction;
    /// The second comes just before the view is deactivated.
    Multicast<> OnHideAnimationStart, OnHideAnimationOverAction;

    virtual void Initialize(Ref<UIManager> manager);
    Ref<UIManager> ContextUIManager() const { return m_ContextUIManager; }

    virtual void Show() { ShowView(); }
    /// `executeStack` brings back the top of the back stack at once, without waiting for the animation.
    virtual void Hide(bool addInStack, bool executeStack);

    /// Active, and not on its way out.
    bool IsOpen() const { return Object().IsActive() && !m_IsHiding; }
    bool IsAnimationPlaying() const { return m_IsAnimationPlaying; }
    void SetIsAnimationPlaying(bool playing) { m_IsAnimationPlaying = playing; }

    /// For the animation add-on.
    virtual void OnShowAnimationOver();
    virtual void OnHideAnimationOver();

    // How a manager hands over what a request came with.

    void SetCallbacks(Action<> showCallback, Action<> hideCallback);
    virtual bool IsDataView() const { return false; }
    virtual void ShowInternal(const AnyViewData& data) { Show(); }
    virtual AnyViewData GetViewData() const { return {}; }
    virtual void SetViewData(const AnyViewData& data) {}

protected:
    void OnCreate() override;

    virtual void ShowView();
    virtual void HideView();
    void ShowViewContent() { Object().SetActive(true); }
    void HideViewContent();

    /// Those of the last request. The base calls neither: a view that is asked for with callbacks does.
    Action<> ShowCallback() const { return m_ShowCallback; }
    Action<> HideCallback() const { return m_HideCallback; }

    void LogDataMismatch(TypeId expected, const AnyViewData& received) const;

private:
    friend class UIManager;

    Ref<UIManager> m_ContextUIManager;
    Action<> m_ShowCallback, m_HideCallback;
    bool m_IsAddInStack = false;
    bool m_IsAnimationPlaying = false;
    bool m_IsHiding = false;
};

/// A view that takes a record. Override Show(data), call the base first, then fill the view:
///
///     void ShopView::Show(const ShopViewData& data) {
///         VelkorDataView::Show(data);
///         tabs->OnSelectTab(data.tabIndex);
///     }
///
/// A request without a record calls the plain Show().
template <class Data, class Base = BaseView>
class DataView : public Base {
public:
    using Base::Show;

    /// The record is stored after ShowView has run, so OnEnable still sees the one before.
    virtual void Show(const Data& data) {
        const bool isShared = m_Arriving.template As<Data>() == &data;
        const AnyViewData record = isShared ? m_Arriving : AnyViewData(data);
        Base::Show();
        m_ViewData = record;
    }

    /// Null until a record has been given.
    Data* ViewData() const { return m_ViewData.template As<Data>(); }

    bool IsDataView() const final { return true; }
    AnyViewData GetViewData() const final { return m_ViewData; }

    void ShowInternal(const AnyViewData& data) final {
        const AnyViewData record = m_Arriving = data;
        if (const Data* typed = record.template As<Data>()) return Show(*typed);
        this->Show();
        this->LogDataMismatch(TypeId::Of<Data>(), record);
    }

    void SetViewData(const AnyViewData& data) final {
        if (!data.template As<Data>()) return this->LogDataMismatch(TypeId::Of<Data>(), data);
        m_ViewData = data;
    }

private:
    AnyViewData m_ViewData;
    AnyViewData m_Arriving;
};

}  // namespace NORV
