/*
 * Turns a builder function into a template and lists it in the container of each requested layer,
 * where the layer's manager finds it by type. When the template is built, the builder runs first,
 * and default motion, touch blocking and button analytics are then added to what it made. The
 * helpers for motion also serve panels that slide by themselves.
 */
#include "ui/framework/views/view_registry.h"

#include "platform/canvas/canvas.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_animation.h"
#include "ui/framework/views/view_container.h"
#include "ui/framework/widgets/button_emitters.h"

namespace NORV::Velkor {
namespace {

constexpr float SlideDistance = 24;

// Bit flags: `Slide | Fade` is 3, and AddPreset tests each bit on its own.
enum Motion { Slide = 1, Fade = 2 };

Ref<UITweenPreset> AddPreset(SceneObject& object, int motions) {
    const Ref<UITweenPreset> preset = object.AddComponent<UITweenPreset>();
    if (motions & Fade) {
        preset->inTween.uiTweeners.push_back(UITweenerPreset::Fade(1, ViewMotionSeconds));
        preset->outTween.uiTweeners.push_back(UITweenerPreset::Fade(0, ViewMotionSeconds));
    }
    if (motions & Slide) {
        // The place where the builder left the object is where it comes to rest. With a rest of
        // 100 the in tween ends at 100 and the out tween at 76.
        const float rest = RectTransform::Of(object).AnchoredPosition().y;
        preset->inTween.uiTweeners.push_back(UITweenerPreset::Position({.y = rest}, ViewMotionSeconds));
        preset->outTween.uiTweeners.push_back(
            UITweenerPreset::Position({.y = rest - SlideDistance}, ViewMotionSeconds));
    }
    // Must follow the tweeners and the reading of `rest`, since it puts the object in the out
    // state that they define.
    preset->SetStateOut();
    return preset;
}

/// The whole view fades. Only what stands in its layout slides, so that a backdrop keeps covering the screen.
void AddDefaultMotion(BaseView& view) {
    SceneObject& root = view.Object();
    const Ref<UITweenPreset> fade = AddPreset(root, Fade);
    fade->uiTweenGroup = root.AddComponent<UITweenGroupPreset>();
    for (const Ref<SceneObject>& child : root.Children()) {
        const bool hasOwnMotion = child->GetComponent<UITweenPreset>() || child->GetComponent<BaseView>();
        // Skips children that bring their own motion, are inactive, or take no part in the layout.
        if (hasOwnMotion || !child->IsActiveSelf() || RectTransform::Of(*child).Hints().ignoreLayout) continue;
        fade->uiTweenGroup->uiTweenerGroup.push_back({AddPreset(*child, Slide)});
    }
    view.viewAnimationAddOn = std::make_unique<UiTweenAnimationAddOn>(fade);
}

/// A button of a view that is on its way out must not be pressed a second time.
void IgnoreTouchesWhileHiding(BaseView& view) {
    if (view.coversUntilHidden) return;
    const Ref<CanvasGroup> group = view.Object().GetOrAddComponent<CanvasGroup>();
    // A group that lets touches through at build time is left alone, because the handler below
    // would make it block them from the first show on.
    if (!group->BlocksRaycasts()) return;
    // Needed as the counterpart of the next line: a view that is shown again after hiding must
    // take touches again.
    view.OnShowAnimationStart.Add(group, [group] { group->SetBlocksRaycasts(true); });
    view.OnHideAnimationStart.Add(group, [group] { group->SetBlocksRaycasts(false); });
}

}  // namespace

Ref<UITweenPreset> AddSlidingPanel(SceneObject& panel) {
    const Ref<UITweenPreset> preset = AddPreset(panel, Slide | Fade);
    preset->outTween.onCompleteEvent.Add(&panel, [&panel] { panel.SetActive(false); });
    panel.SetActive(false);
    return preset;
}

void RegisterViewTemplate(TypeId type, std::initializer_list<ViewLayer> layers, ViewMotion motion,
                          ObjectBuilder build) {
    const std::string key = "Views/" + type.Name();
    // The right-to-left template is the same builder: the canvas mirrors it, and its texts are made anew.
    const std::string rtlKey = "Views/RTL/" + type.Name();
    // Captures by value, because the template is built after this function has returned. The
    // builder must leave a BaseView on the root, which is dereferenced right after it.
    const ObjectBuilder buildView = [build, motion](SceneObject& root) {
        build(root);
        BaseView& view = *root.GetComponent<BaseView>();
        // An add-on set by the builder wins over the default motion, whatever `motion` says.
        if (!view.viewAnimationAddOn && motion == ViewMotion::SlideAndFade) AddDefaultMotion(view);
        IgnoreTouchesWhileHiding(view);
        // Runs after the builder so that its buttons exist, and includes inactive ones so that
        // buttons on panels hidden at first are reported too.
        for (const Ref<Button>& button : root.GetComponentsInChildren<Button>(Search::IncludeInactive)) {
            button->Object().AddComponent<ButtonAnalyticsEventEmitter>()->parentView = &view;
        }
    };
    Catalogue::RegisterTemplate(key, buildView);
    Catalogue::RegisterTemplate(rtlKey, buildView);
    // Each layer's container gets its own item with the same two keys. Registering a type twice
    // for a layer adds a second item, which the lookup by type does not reach.
    for (const ViewLayer layer : layers) Asset(ContainerOf(layer))->views.push_back({type, key, rtlKey});
}

}  // namespace NORV::Velkor
