#pragma once

// Elements that adapt to the selected language.

#include "platform/base/ordered_map.h"
#include "platform/scene/catalogue.h"

namespace NORV {
class InputField;
class Sprite;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// Lets the Text on its object shrink freely under Arabic, whose words often run longer.
class ArabicTextFixer final : public Component {
private:
    void OnCreate() override;
    void OnEnable() override { OnSetArabicFixer(); }
    void OnSetArabicFixer();
};

/// Starts and leaves an input field empty, and repeats what is typed into it in another text, if it is given one.
class R2LTracker final : public Component {
public:
    Ref<InputField> inputTextField;
    Ref<Text> inputText;

private:
    void OnCreate() override;
    void OnEnable() override { Clear(); }
    void OnDisable() override { Clear(); }
    void OnValueChanged(const std::string& typed);
    void Clear();
};

/// Gives the Image on its object the picture of the language that is selected when it is enabled.
class LocalizationSpriteUtil final : public Component {
public:
    /// By language code.
    OrderedMap<std::string, AssetReference> sprites;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLanguageChange();

    AssetHandle<Sprite> m_SpriteHandle;
};

}  // namespace NORV::Velkor
