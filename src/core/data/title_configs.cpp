/*
 * Works out what the next name change costs, and whether the news of a version has yet to be
 * shown, which it remembers as a version string in the preferences.
 */
#include "core/data/title_configs.h"

#include <algorithm>

#include "platform/base/json_record.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {

namespace {
constexpr char WhatsNewVersionKey[] = "WhatsNewVersion";
}

DEFINE_JSON(UpdatePlayerNameConfig, (), (maxNameChanges, priceToChangeNames));
DEFINE_JSON(WhatsNewItem, (), (descriptionText, images));

int UpdatePlayerNameConfig::FreeChangesLeft(int changesSoFar) const {
    return std::max(0, maxNameChanges - std::max(0, changesSoFar));
}

int UpdatePlayerNameConfig::PriceOfNextChange(int changesSoFar) const {
    if (FreeChangesLeft(changesSoFar) > 0 || priceToChangeNames.empty()) return 0;
    // No free changes are left here, so this cannot go below zero. With 3 free changes and prices
    // 10 and 20, the count 3 gives index 0 and price 10; the count 9 gives 6, capped to index 1,
    // price 20.
    const auto paid = static_cast<size_t>(std::max(0, changesSoFar) - std::max(0, maxNameChanges));
    return priceToChangeNames[std::min(paid, priceToChangeNames.size() - 1)];
}
DEFINE_JSON(WhatsNewData, (), (version, items));

bool WhatsNewConfigData::ShouldShowWhatsNew() {
    // Returns without marking the version, so items that arrive for it later are still shown.
    if (Value().items.empty()) return false;
    if (Preferences::HasKey(WhatsNewVersionKey) && Preferences::GetString(WhatsNewVersionKey) == Value().version) {
        return false;
    }
    MarkWhatsNewAsSeen();
    return true;
}

void WhatsNewConfigData::MarkWhatsNewAsSeen() {
    Preferences::SetString(WhatsNewVersionKey, Value().version);
}

}  // namespace NORV::Velkor
