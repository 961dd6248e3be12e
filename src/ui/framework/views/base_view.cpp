/*
 * Drives a view from request to rest: Show and Hide wrap their hooks around ShowView and HideView,
 * which start the add-on's animation or, without one or on an inactive object, go straight to its
 * end. The add-on reports back through OnShowAnimationOver and OnHideAnimationOver, and the latter
 * deactivates the view. m_IsHiding ties the two directions together, so a later request can
 * overrule one still under way.
 */
#include "ui/framework/views/base_view.h"

#include "ui/framework/views/ui_manager.h"
#include "ui/framework/views/view_animation.h"
#include "ui/framework/views/view_container.h"

namespace NORV {

BaseView::BaseView() = default;

BaseView::~BaseView() = default;

void BaseView::OnCreate() {
    // Comes before the hook, so OnViewCreate finds the add-on initialized.
    if (viewAnimationAddOn) viewAnimationAddOn->Init(*this);
    OnViewCreate();
}

void BaseView::Initialize(Ref<UIManager> manager) {
    m_ContextUIManager = manager;
}

void BaseView::SetCallbacks(Action<> showCallback, Action<> hideCallback) {
    m_ShowCallback = std::move(showCallback);
    m_HideCallback = std::move(hideCallback);
}

void BaseView::Show() {
    OnViewShowing();
    PlayShow();
    OnViewShown();
}

void BaseView::PlayShow() {
    if (!IsOpen() || ReshowsWhileOpen()) ShowView();
}

void BaseView::Hide(bool addInStack, bool executeStack) {
    if (!CanHide()) return;
    OnViewHiding();
    const Ref<UIManager> manager = m_ContextUIManager;
    // Must be set before HideView: without an animation that call runs straight through to
    // HideViewContent, which reads it.
    m_IsAddInStack = addInStack || alwaysInStack;
    HideView();
    if (executeStack && manager) manager->ShowStackableView();
    OnViewHidden();
}

void BaseView::ShowView() {
    // Cleared before activation, so that a Hide called from OnEnable or a start listener sets it
    // again and is noticed below.
    m_IsHiding = false;
    ShowViewContent();
    OnShowAnimationStart.Invoke();
    // One of the hooks above may have sent the view away again.
    if (!m_IsHiding) {
        if (viewAnimationAddOn && Object().IsActive()) {
            viewAnimationAddOn->StartShowAnimation();
        } else {
            OnShowAnimationOver();
        }
    }
    AfterShowView();
}

void BaseView::HideView() {
    m_IsHiding = true;
    OnHideAnimationStart.Invoke();
    if (viewAnimationAddOn && Object().IsActive()) {
        viewAnimationAddOn->StartHideAnimation();
    } else {
        OnHideAnimationOver();
    }
}

void BaseView::OnShowAnimationOver() {
    OnShowAnimationOverAction.Invoke();
    OnViewShowOver();
}

void BaseView::OnHideAnimationOver() {
    OnHideAnimationOverAction.Invoke();
    // A listener may have shown the view again.
    if (m_IsHiding) HideViewContent();
    OnViewHideOver();
}

void BaseView::HideViewContent() {
    m_IsAnimationPlaying = false;
    Object().SetActive(false);
    if (!m_ContextUIManager) return;
    // Pushed before any destruction, because the stack entry takes its type and record from the
    // view.
    if (m_IsAddInStack) m_ContextUIManager->AddViewInStack(*this);
    if (!destroyOnHide) return;
    // A view with alwaysGenerateNew is not in the cache, so the entry is dropped only if it is
    // this very view.
    if (m_ContextUIManager->GetView(GetType()) == Ref(this)) m_ContextUIManager->RemoveView(GetType());
    m_ContextUIManager->GetViewContainer().DestroyView(*this);
}

void BaseView::LogDataMismatch(TypeId expected, const AnyViewData& received) const {
    Log::Error("BaseView Exception! [{0}] Type mismatch! Expected {1}, but got {2}.", GetType().Name(),
               expected.FullName(), received ? received.Type().FullName() : "nothing");
}

}  // namespace NORV
