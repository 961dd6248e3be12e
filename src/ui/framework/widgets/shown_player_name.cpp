#include "ui/framework/widgets/shown_player_name.h"

#include "backend/data/friends.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {

std::string ShownPlayerName(std::string_view name) {
    if (IsBlank(name) || name == Constant::UnnamedPlayer || name == Constant::NamelessFriend)
        return Localized("Guest Driver");
    return std::string(name);
}

}  // namespace NORV::Velkor
