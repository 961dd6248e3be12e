/*
 * Chooses between Arabic and English and hands the choice to Localization as a lower-case code.
 * The stored preference wins if it holds a known value, else the device decides.
 */
#include "core/data/game_language.h"

#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "platform/phone/device.h"

namespace NORV::Velkor {
namespace {

constexpr char LanguageCodeKey[] = "LanguageCode";

bool IsKnown(GameLanguageCode code) {
    return code == GameLanguageCode::AR || code == GameLanguageCode::EN;
}

}  // namespace

GameLanguageCode DeviceLanguage() {
    return Contains(Device::Info().cultureName, "Arabic") ? GameLanguageCode::AR : GameLanguageCode::EN;
}

GameLanguageCode StoredLanguage() {
    if (!Preferences::HasKey(LanguageCodeKey)) return DeviceLanguage();
    // AR is stored as 0 and EN as 1, so the fallback of -1 cannot pass for a language.
    const auto stored = static_cast<GameLanguageCode>(Preferences::GetInt(LanguageCodeKey, -1));
    if (IsKnown(stored)) return stored;
    Log::Warning("The stored language is unknown; the device's is used.");
    return DeviceLanguage();
}

void ShowStoredLanguage() {
    Localization::SetLanguage(ToLower(EnumName(StoredLanguage())));
}

void SetGameLanguage(GameLanguageCode code) {
    Log::Info("Set Game Language Called{}", code);
    if (!IsKnown(code)) return Log::Warning("Locale not found: ");
    const std::string locale = ToLower(EnumName(code));
    // Returns before the write, so choosing the language already shown stores nothing, and one
    // that came from the device keeps following the device.
    if (locale == Localization::LanguageCode()) return;
    Preferences::SetInt(LanguageCodeKey, static_cast<int>(code));
    Localization::SetLanguage(locale);
}

}  // namespace NORV::Velkor
