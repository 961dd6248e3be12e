/*
 * Turns requests for a view type into a shown view: a cached one is presented at once, another is
 * generated by the container, prepared and then presented with the latest request. m_Generating
 * holds what is wanted of each type in the meantime. Hidden views may leave entries on the back
 * stack in m_Navigation, from which ShowStackableView brings them back through the manager that
 * pushed them. A change of writing direction regenerates the cached views and hands their state to
 * the successors.
 */
#include "ui/framework/views/ui_manager.h"

#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "ui/framework/views/base_view.h"
#include "ui/framework/views/view_container.h"

namespace NORV {
namespace {

/// Lets a view that stays hidden run its creation, in which it may start to listen.
void CreateHidden(BaseView& view) {
    view.Object().SetActive(true);
    view.Object().SetActive(false);
}

}  // namespace

ViewContainer& UIManager::GetViewContainer() const {
    return *viewContainer;
}

void UIManager::BeforeManagerCreate() {
    Localization::LanguageChanged().Add(this, &UIManager::OnLanguageChange);
    // Sets the direction for the current language right away, as the event only reports later
    // changes.
    OnLanguageChange();
}

void UIManager::Request(TypeId type, ShowRequest request) {
    if (const Ref<BaseView> view = GetView(type)) return Present(*view, request);

    const bool isGenerating = m_Generating.contains(type);
    // Stored before generation starts, so the callback finds it even if it comes at once. A second
    // request for the same type only replaces the first, and one made after HideView revives the
    // generation already running.
    m_Generating[type] = std::move(request);
    if (isGenerating) return;
    m_Navigation->onViewGenerationStarted.Invoke(type, this);
    viewContainer->GenerateView(type, *this, {this, [this, type](Ref<BaseView> view) { OnViewGenerated(type, view); }});
}

void UIManager::OnViewGenerated(TypeId type, Ref<BaseView> view) {
    // The entry leaves the map before listeners run, so a request they make for this type is not
    // taken for one in progress.
    const std::optional<ShowRequest> request = m_Generating.extract(type).mapped();
    m_Navigation->onViewGenerationComplete.Invoke(view, this);
    // The request was taken back while the view was being made, so the view goes before it is
    // cached or shown.
    if (view && !request) return viewContainer->DestroyView(*view);
    if (PrepareView(type, view)) Present(*view, *request);
}

bool UIManager::PrepareView(TypeId type, Ref<BaseView> view) {
    if (!view) {
        Log::Error("{0} not found", type.FullName());
        return false;
    }
    // Caching comes before Initialize, so GetView already finds the view there.
    if (!view->alwaysGenerateNew) views[type] = view;
    view->Initialize(this);
    return true;
}

void UIManager::Present(BaseView& view, const ShowRequest& request) const {
    // Set before showing, so the view's show hooks already have this request's callbacks.
    view.SetCallbacks(request.showCallback, request.hideCallback);
    if (request.data && view.IsDataView()) return view.ShowInternal(*request.data);
    view.Show();
    if (request.data)
        Log::Error("[{0}] :: [{1}] :: View is not data view.", GetType().Name(), view.GetType().FullName());
}

void UIManager::HideView(TypeId type, bool addInStack, bool executeStack) {
    // Empties the request but keeps its key, which OnViewGenerated needs to find when the view
    // arrives.
    if (const auto pending = m_Generating.find(type); pending != m_Generating.end()) pending->second.reset();
    const Ref<BaseView> view = GetView(type);
    if (!view) return;
    // Passes false and shows the stack itself afterwards, so the stack's top comes back even when
    // CanHide refuses.
    view->Hide(addInStack, false);
    if (executeStack) ShowStackableView();
}

bool UIManager::IsShowing(TypeId type) const {
    if (const Ref<BaseView> view = GetView(type)) return view->IsOpen();
    const auto pending = m_Generating.find(type);
    return pending != m_Generating.end() && pending->second.has_value();
}

void UIManager::PlaceView(TypeId type) {
    const ViewContainer::ViewItem* item = viewContainer->TryGetViewItem(type);
    const Ref<SceneObject> object =
        item ? InstantiateInactive(viewContainer->ChooseTemplate(*item), viewParent) : nullptr;
    const Ref<BaseView> view = object ? object->GetComponent<BaseView>() : nullptr;
    // Prepared first, so the view knows its manager by the time OnViewCreate runs. A missing item
    // or component arrives here as null and is logged by PrepareView.
    if (PrepareView(type, view)) CreateHidden(*view);
}

void UIManager::SetStackableLimit(int limit) {
    // At least 1: a limit of 0 becomes 1. A lower limit trims the stack only at the next push.
    m_Navigation->numberOfStacks = std::max(limit, 1);
}

void UIManager::AddViewInStack(BaseView& view) {
    auto& stack = m_Navigation->stackableViews;
    stack.push_back({this, view.GetType(), view.GetViewData()});
    // With a limit of 10, an eleventh entry gives an excess of 1 and the oldest goes. If the limit
    // was lowered to 3 meanwhile, the excess is 8.
    const int excess = static_cast<int>(stack.size()) - m_Navigation->numberOfStacks;
    if (excess > 0) stack.erase(stack.begin(), stack.begin() + excess);
}

void UIManager::ShowStackableView() {
    auto& stack = m_Navigation->stackableViews;
    // The stack is shared, so entries may belong to managers that no longer exist.
    std::erase_if(stack, [](const StackableViewData& entry) { return !entry.uiManager; });
    if (stack.empty()) {
        if (!defaultStackView) return Log::Error("[{}] :: No stackable and default view found.", GetType().Name());
        ShowView(defaultStackView);
        return Log::Info("[{}] Showing defaul view.", GetType().Name());
    }

    // Taken off first, since showing it may push another view.
    const StackableViewData top = stack.back();
    stack.pop_back();
    // An empty record goes as a plain request; passed as data, it would be logged as an error.
    top.viewData ? top.uiManager->ShowView(top.baseType, top.viewData) : top.uiManager->ShowView(top.baseType);
    Log::Info("Stack View {0} && {1} || {2}", top.uiManager->GetType().Name(), top.baseType.Name(), stack.size());
}

bool UIManager::IsRightToLeftLanguage(std::string_view localeCode) {
    static constexpr std::string_view Codes[] = {"ar", "he", "fa", "ur",  "sd",  "ps",  "ckb",
                                                 "dv", "ug", "ku", "arc", "pnb", "prs", "syc"};
    // The whole code has to match once lower-cased: "HE" is found as "he", "en" is not found.
    return std::ranges::find(Codes, ToLower(localeCode)) != std::end(Codes);
}

void UIManager::OnLanguageChange() {
    const std::string& code = Localization::LanguageCode();
    if (code.empty()) return Log::Warning("No active locale found.");
    LoadViews(IsRightToLeftLanguage(code));
}

void UIManager::LoadViews(bool isRtl) {
    // Stores the new direction and stops if it is the same as before, so a switch between two
    // languages of one direction regenerates nothing.
    if (std::exchange(viewContainer->isRtlViews, isRtl) == isRtl) return;
    for (const TypeId type : views.Keys()) {
        // Asked in both directions: a type without an RTL view keeps its present view.
        if (!viewContainer->HasRtlView(type)) {
            Log::Error("{0} no rtl view found.", type.FullName());
            continue;
        }
        viewContainer->GenerateView(type, *this, {this, [this, type](Ref<BaseView> view) { ReplaceView(type, view); }});
    }
}

void UIManager::ReplaceView(TypeId type, Ref<BaseView> view) {
    const Ref<BaseView> old = GetView(type);
    if (!old) {
        // It has destroyed itself meanwhile, and needs no successor.
        if (view) viewContainer->DestroyView(*view);
        return;
    }
    // One that is on its way out still owes its place on the back stack and its listeners' calls.
    if (old->m_IsHiding && old->Object().IsActive()) old->OnHideAnimationOver();

    // The state is read here because the old view is destroyed before its successor is prepared.
    const bool wasOpen = old->IsOpen();
    const AnyViewData data = old->GetViewData();
    const int depth = old->Object().SiblingIndex();
    // An empty record becomes no data at all, so that Present calls the plain Show.
    const ShowRequest request{data ? std::optional(data) : std::nullopt, old->m_ShowCallback, old->m_HideCallback};
    old->Object().DestroyNow();
    // Clears the cache even if the successor is null, so the next request for the type generates
    // it afresh.
    RemoveView(type);
    if (!PrepareView(type, view)) return;

    if (wasOpen) {
        Present(*view, request);
    } else {
        // The record is in place before CreateHidden activates the view, so its creation can
        // already read it.
        if (data) view->SetViewData(data);
        CreateHidden(*view);
    }
    view->Object().SetSiblingIndex(depth);
}

}  // namespace NORV
