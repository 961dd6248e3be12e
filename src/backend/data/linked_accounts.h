#pragma once

#include <vector>

#include "backend/data/profile_type.h"
#include "core/data/backend_player_data.h"
#include "core/data/preference_data.h"

namespace NORV::Velkor {

/// The ways of signing in that lead to the signed-in account.
class LinkedBackendAccountListData : public BackendPlayerData<std::vector<ProfileType>> {
public:
    LinkedBackendAccountListData() { playerDataKey = "LinkedAccountTypes"; }
};

/// The `ProfileType` that the player used last; `None` until there is one.
inline constexpr AssetKey<IntPreferenceData> SelectedPlayerProfile{"SelectedPlayerProfile"};

}  // namespace NORV::Velkor
