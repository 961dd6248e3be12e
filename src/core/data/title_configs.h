#pragma once

/// Small pieces of configuration that the sign-in or the build brings, for screens and managers to share.

#include <string>
#include <vector>

#include "core/data/scriptable_data.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

/// By language code.
using LanguageTexts = OrderedMap<std::string, std::string>;

struct UpdatePlayerNameConfig {
    /// The changes that cost nothing.
    int maxNameChanges = 3;
    /// Of the changes after those; the last holds for all later ones.
    std::vector<int> priceToChangeNames;

    /// What is left of the free changes after that many.
    int FreeChangesLeft(int changesSoFar) const;
    /// In keys, of the change that follows that many; 0 while it is free or no price is listed.
    int PriceOfNextChange(int changesSoFar) const;
};
DECLARE_JSON(UpdatePlayerNameConfig);

class UpdatePlayerNameConfigData : public BaseScriptableData<UpdatePlayerNameConfig> {};

/// The loading screen shows one of them.
class LoadingTagLineData : public BaseScriptableData<std::vector<LanguageTexts>> {};

struct WhatsNewItem {
    LanguageTexts descriptionText;
    /// Addresses.
    LanguageTexts images;
};
DECLARE_JSON(WhatsNewItem);

struct WhatsNewData {
    std::string version;
    std::vector<WhatsNewItem> items;
};
DECLARE_JSON(WhatsNewData);

class WhatsNewConfigData : public BaseScriptableData<WhatsNewData> {
public:
    /// True once for each version: asking marks it as seen.
    bool ShouldShowWhatsNew();
    void MarkWhatsNewAsSeen();
};

}  // namespace NORV::Velkor
