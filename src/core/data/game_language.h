#pragma once

#include <boost/describe/enum.hpp>

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(GameLanguageCode, AR, EN)

/// Arabic on a device that is set to Arabic, else English.
GameLanguageCode DeviceLanguage();
/// The language last chosen on this device, else the device's own.
GameLanguageCode StoredLanguage();
/// Selects the language, and stores it when that changes anything.
void SetGameLanguage(GameLanguageCode code);
/// Selects the stored language and stores nothing, for a start that has no room to write.
void ShowStoredLanguage();

}  // namespace NORV::Velkor
