/*
 * Adjusts texts and images to the selected language and mirrors typed text into a second text. The
 * language parts react both to being enabled and to the language-changed event.
 */
#include "ui/framework/widgets/language_components.h"

#include "platform/canvas/image.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"

namespace NORV::Velkor {

void ArabicTextFixer::OnCreate() {
    Localization::LanguageChanged().Add(this, &ArabicTextFixer::OnSetArabicFixer);
}

void ArabicTextFixer::OnSetArabicFixer() {
    constexpr float SmallestFontSize = 4;
    if (Localization::LanguageCode() != Localization::Arabic) return;
    GetComponent<Text>()->SetOverflow(TextOverflow::Overflow);
    GetComponent<Text>()->SetMinFontSize(SmallestFontSize);
}

void R2LTracker::OnCreate() {
    inputTextField->onValueChanged.Add(this, &R2LTracker::OnValueChanged);
}

void R2LTracker::OnValueChanged(const std::string& typed) {
    if (inputText) inputText->SetPlainText(typed);
}

void R2LTracker::Clear() {
    if (inputTextField) inputTextField->SetText({});
    // Called directly as well, so the mirrored text is emptied even where there is no input field.
    OnValueChanged({});
}

void LocalizationSpriteUtil::OnEnable() {
    Localization::LanguageChanged().Add(this, &LocalizationSpriteUtil::OnLanguageChange);
    OnLanguageChange();
}

void LocalizationSpriteUtil::OnDisable() {
    // Gives the picture up and makes the handle invalid, which lets the next enable load one for
    // the language selected then.
    m_SpriteHandle.Release();
    Localization::LanguageChanged().RemoveAll(this);
}

void LocalizationSpriteUtil::OnLanguageChange() {
    const AssetReference* reference = sprites.Find(Localization::LanguageCode());
    // A valid handle means that a picture was already requested since the last enable, so a later
    // language change keeps it.
    if (!reference || m_SpriteHandle.IsValid()) return;
    m_SpriteHandle = Catalogue::LoadAsync<Sprite>(this, *reference);
    m_SpriteHandle.OnCompleted({this, [this](const AssetHandle<Sprite>& load) {
                                    // After a failed load the image keeps the sprite it had.
                                    load.Succeeded() ? GetComponent<Image>()->SetSprite(load.Result()) : load.Release();
                                }});
}

}  // namespace NORV::Velkor
