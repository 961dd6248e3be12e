#pragma once

// A screen or popup, which a UIManager shows and hides. Game screens derive from the classes of velkor_base_view.h.
//
// A view does its own work in the protected OnView… hooks; Show, Hide and the creation run the framework's steps around
// them, so no hook calls a base. In the order they come:
//
//   OnViewCreate()    once, when the view is made (hidden or not).
//   OnViewShowing()   when Show is asked, before the view is activated.
//   OnViewShown()     once the framework has shown it, while its show animation plays.
//   OnViewShowOver()  when the show animation is over (at once without one).
//   OnViewHiding()    when Hide is asked, before the hide animation starts.
//   OnViewHidden()    once Hide has done its part; the hide animation may still be playing.
//   OnViewHideOver()  when the hide animation is over, after the view has been deactivated.
//
// A view shown with a record (DataView) runs OnDataShowing and OnDataShown in place of OnViewShowing and OnViewShown.
// A class that several views derive from marks the hooks it uses final; where its views need a say there, it gives them
// a hook of its own.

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
    /// Takes every touch until it is gone, through its hide animation too, where other views let touches through
    /// once they start to go: what a loading screen covers is not ready to be touched.
    bool coversUntilHidden = false;

    Multicast<> OnShowAnimationStart, OnShowAnimationOverAction;
    /// The second comes just before the view is deactivated.
    Multicast<> OnHideAnimationStart, OnHideAnimationOverAction;

    virtual void Initialize(Ref<UIManager> manager);
    Ref<UIManager> ContextUIManager() const { return m_ContextUIManager; }

    void Show();
    /// `executeStack` brings back the top of the back stack at once, without waiting for the animation.
    void Hide(bool addInStack, bool executeStack);

    /// Active, and not on its way out.
    bool IsOpen() const { return Object().IsActive() && !m_IsHiding; }
    bool IsAnimationPlaying() const { return m_IsAnimationPlaying; }
    void SetIsAnimationPlaying(bool playing) { m_IsAnimationPlaying = playing; }

    /// For the animation add-on.
    void OnShowAnimationOver();
    void OnHideAnimationOver();

    // How a manager hands over what a request came with.

    void SetCallbacks(Action<> showCallback, Action<> hideCallback);
    virtual bool IsDataView() const { return false; }
    virtual void ShowInternal(const AnyViewData& data) { Show(); }
    virtual AnyViewData GetViewData() const { return {}; }
    virtual void SetViewData(const AnyViewData& data) {}

protected:
    void OnCreate() final;

    virtual void OnViewCreate() {}
    virtual void OnViewShowing() {}
    virtual void OnViewShown() {}
    virtual void OnViewShowOver() {}
    virtual void OnViewHiding() {}
    virtual void OnViewHidden() {}
    virtual void OnViewHideOver() {}

    /// Asked first by Hide: a view that answers no is left as it is, and none of the hide hooks runs.
    virtual bool CanHide() const { return true; }
    /// Asked by Show while the view is open: a view that answers no keeps showing as it is, without a new animation,
    /// and only its hooks run.
    virtual bool ReshowsWhileOpen() const { return true; }

    /// For the bases of views only: their own step once the view has been activated.
    virtual void AfterShowView() {}

    void ShowView();
    void HideView();
    void ShowViewContent() { Object().SetActive(true); }
    void HideViewContent();
    /// The framework's part of a show, without the hooks.
    void PlayShow();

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

/// A view that takes a record. It fills itself in OnDataShown, when the record has been stored:
///
///     void ShopView::OnDataShown(const ShopViewData& data) {
///         tabs->OnSelectTab(data.tabIndex);
///     }
///
/// A request without a record calls the plain Show(), and with it OnViewShowing and OnViewShown.
template <class Data, class Base = BaseView>
class DataView : public Base {
public:
    using Base::Show;

    /// The record is stored after the view has been activated, so OnEnable still sees the one before.
    void Show(const Data& data) {
        if (!OnDataShowing(data)) return;
        const bool isShared = m_Arriving.template As<Data>() == &data;
        const AnyViewData record = isShared ? m_Arriving : AnyViewData(data);
        this->PlayShow();
        m_ViewData = record;
        OnDataShown(data);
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

protected:
    /// Before a show with a record. Answering false refuses it: nothing is shown and the record is not kept.
    virtual bool OnDataShowing(const Data& data) { return true; }
    virtual void OnDataShown(const Data& data) {}

private:
    AnyViewData m_ViewData;
    AnyViewData m_Arriving;
};

}  // namespace NORV
