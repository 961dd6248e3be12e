/*
 * Keeps the active theme and repaints graphics when it changes. SetActiveTheme stores the theme
 * and raises ThemeChange, upon which each enabled binder goes from the manager through theme and
 * sub-theme to the painter of its category. If a link of that chain is absent, the graphic keeps
 * its look.
 */
#include "ui/framework/themes/ui_theme.h"

#include "ui/data/ui_events.h"

namespace NORV::Velkor {

void UIThemeColorComponent::Apply(Graphic& target) const {
    target.SetColor(color.WithAlpha(target.Alpha()));
}

void UIThemeGradientComponent::Apply(Graphic& target) const {
    // Starts from the graphic's own gradient, so that everything but the stops is kept.
    LinearGradient effect = target.GetGradient();
    effect.stops = gradient;
    target.SetGradient(effect);
}

void UIThemeAngleGradientComponent::Apply(Graphic& target) const {
    LinearGradient effect = target.GetGradient();
    // Colours are matched to stops by index, so a graphic with another number of stops is logged
    // and left unpainted.
    if (effect.stops.size() != gradient.size()) return Log::Error("Angle gradient not found");
    for (size_t i = 0; i < gradient.size(); ++i) effect.stops[i].color = gradient[i].WithAlpha(effect.stops[i].color.a);
    target.SetGradient(effect);
}

void UiThemeShadowComponent::Apply(Graphic& target) const {
    DropShadow shadow = target.Shadow();
    shadow.color = shadowColor.WithAlpha(shadow.color.a);
    target.SetShadow(shadow);
}

const BaseUIThemeComponent* UIThemeData::GetGraphicComponentOfType(UIElementCategory category) const {
    const auto found = themeData.find(category);
    return found == themeData.end() ? nullptr : found->second.get();
}

void UIThemeManager::OnManagerCreate() {
    SetActiveTheme(0);
}

void UIThemeManager::SetActiveTheme(int id) {
    // The value has to be stored before the event is raised, because the binders read it back
    // while they handle the event. An id out of range stores a null theme.
    m_ActiveThemeData->SetValue({m_ThemeDatabase->GetThemeFromId(id), id});
    Asset(Events::ThemeChange)->Raise();
}

void UIThemeBinder::ApplyTheme() {
    const Ref<UIThemeManager> manager = UIThemeManager::Instance();
    const UITheme* theme = manager ? manager->GetActiveTheme() : nullptr;
    const UIThemeData* subTheme = theme ? theme->GetSubThemeAt(m_SubThemeIndex) : nullptr;
    const BaseUIThemeComponent* paint = subTheme ? subTheme->GetGraphicComponentOfType(contentType) : nullptr;
    if (paint) paint->Apply(*GetComponent<Graphic>());
}

void UIThemeBinder::OnEnable() {
    // Catches up with theme changes that were raised while this binder was disabled and not
    // listening.
    ApplyTheme();
    Asset(Events::ThemeChange)->AddListener(this, &UIThemeBinder::ApplyTheme);
}

void UIThemeBinder::OnDisable() {
    Asset(Events::ThemeChange)->RemoveListener(this, &UIThemeBinder::ApplyTheme);
}

void UIThemeInitializer::SetTheme() const {
    if (const Ref<UIThemeManager> manager = UIThemeManager::Instance()) manager->SetActiveTheme(themeId);
}

}  // namespace NORV::Velkor
