/*
 * Lists the fields that a module ban carries in JSON.
 */
#include "core/data/user_ban_data.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(ModuleBanStatus, (), (moduleBanType, reason, bannedUntil));

}  // namespace NORV::Velkor
