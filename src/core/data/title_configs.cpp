#include "core/data/title_configs.h"

#include "platform/base/json_record.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {

namespace {
constexpr char WhatsNewVersionKey[] = "WhatsNewVersion";
}

DEFINE_JSON(UpdatePlayerNameConfig, (), (maxNameChanges, priceToChangeNames));
DEFINE_JSON(WhatsNewItem, (), (descriptionText, images));
DEFINE_JSON(WhatsNewData, (), (version, items));

bool WhatsNewConfigData::ShouldShowWhatsNew() {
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
