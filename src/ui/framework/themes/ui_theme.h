#pragma once

// Themes. A theme is a list of sub-themes, each of which says how to paint every category of element. A themed
// element carries a binder that names its category:
//
//     title.Add<UIThemeBinder>(UIElementCategory::Accent);

#include <map>

#include "core/base/manager.h"
#include "core/data/scriptable_data.h"
#include "platform/canvas/graphic.h"

namespace NORV::Velkor {

enum class UIElementCategory { Accent, AccentGlow, Wordmark, HeaderWash };

/// Paints one aspect of a graphic. Only the whole gradient brings its own alpha.
class BaseUIThemeComponent {
public:
    virtual ~BaseUIThemeComponent() = default;
    virtual void Apply(Graphic& target) const = 0;
};

/// For images, texts and lines alike.
class UIThemeColorComponent final : public BaseUIThemeComponent {
public:
    explicit UIThemeColorComponent(Color color) : color(color) {}
    void Apply(Graphic& target) const override;

    Color color;
};

class UIThemeGradientComponent final : public BaseUIThemeComponent {
public:
    explicit UIThemeGradientComponent(std::vector<ColorStop> gradient) : gradient(std::move(gradient)) {}
    void Apply(Graphic& target) const override;

    std::vector<ColorStop> gradient;
};

/// Recolours the two stops that the graphic's gradient has.
class UIThemeAngleGradientComponent final : public BaseUIThemeComponent {
public:
    UIThemeAngleGradientComponent(Color first, Color second) : gradient{first, second} {}
    void Apply(Graphic& target) const override;

    std::array<Color, 2> gradient;
};

class UiThemeShadowComponent final : public BaseUIThemeComponent {
public:
    explicit UiThemeShadowComponent(Color shadowColor) : shadowColor(shadowColor) {}
    void Apply(Graphic& target) const override;

    Color shadowColor;
};

struct UIThemeData {
    /// Null for a category without an entry.
    const BaseUIThemeComponent* GetGraphicComponentOfType(UIElementCategory category) const;

    std::map<UIElementCategory, std::shared_ptr<BaseUIThemeComponent>> themeData;
};

struct UITheme {
    const UIThemeData* GetSubThemeAt(size_t index) const {
        return index < subThemes.size() ? &subThemes[index] : nullptr;
    }

    std::vector<UIThemeData> subThemes;
};

class UIThemeDatabase : public DataAsset {
public:
    const UITheme* GetThemeFromId(size_t id) const { return id < uiThemes.size() ? &uiThemes[id] : nullptr; }

    std::vector<UITheme> uiThemes;
};

struct ActiveUITheme {
    const UITheme* activeTheme = nullptr;
    int activeThemeId = 0;
};

class ActiveUIThemeDataVariable : public BaseScriptableData<ActiveUITheme> {};

class UIThemeManager final : public Manager {
public:
    static Ref<UIThemeManager> Instance() { return GetManager<UIThemeManager>(); }

    void SetActiveTheme(int id);
    const UITheme* GetActiveTheme() const { return m_ActiveThemeData->Value().activeTheme; }

private:
    void OnManagerCreate() override;

    Asset<UIThemeDatabase> m_ThemeDatabase;
    Asset<ActiveUIThemeDataVariable> m_ActiveThemeData;
};

/// Paints the graphic on its object when it is enabled, and when the theme changes.
class UIThemeBinder final : public Component {
public:
    explicit UIThemeBinder(UIElementCategory contentType) : contentType(contentType) {}

    UIElementCategory contentType;

    void ApplyTheme();
    /// Shows at the next apply.
    void SetSubThemeIndex(int index) { m_SubThemeIndex = index; }

private:
    void OnEnable() override;
    void OnDisable() override;

    int m_SubThemeIndex = 0;
};

/// Activates its theme whenever it is enabled.
class UIThemeInitializer final : public Component {
public:
    int themeId = 0;

    void SetTheme() const;

private:
    void OnEnable() override { SetTheme(); }
};

}  // namespace NORV::Velkor
