#pragma once

// Makes a screen known to a layer's manager. Each screen folder does this for its views in its Register… function:
//
//     RegisterView<CrateView>({ViewLayer::Main}, BuildCrateView);    // void BuildCrateView(CrateView&, Kit::Screen)
//
// A view whose builder gives it no animation add-on slides and fades, unless it is registered with ViewMotion::None.

#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/views/velkor_ui_manager.h"

namespace NORV {
class UITweenPreset;
}

namespace NORV::Velkor {

enum class ViewMotion { SlideAndFade, None };

/// How long a screen takes to come or go.
inline constexpr float ViewMotionSeconds = 0.2f;

void RegisterViewTemplate(TypeId type, std::initializer_list<ViewLayer> layers, ViewMotion motion, ObjectBuilder build);

template <class T>
void RegisterView(std::initializer_list<ViewLayer> layers, void (*build)(T&, Kit::Screen),
                  ViewMotion motion = ViewMotion::SlideAndFade) {
    RegisterViewTemplate(TypeId::Of<T>(), layers, motion,
                         [build](SceneObject& root) { build(*root.AddComponent<T>(), Kit::Screen(root)); });
}

/// Gives a panel a preset that slides and fades it. It starts out and inactive: activate it before playing it in.
/// It deactivates itself again when it has played out.
Ref<UITweenPreset> AddSlidingPanel(SceneObject& panel);

}  // namespace NORV::Velkor
