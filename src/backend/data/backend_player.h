#pragma once
/// The signed-in player. Before the sign-in every text reads as empty, and so does every map.

#include "backend/data/player_tag_data.h"
#include "core/data/scriptable_data.h"
#include "platform/backend_client/records.h"

namespace NORV::Velkor {

struct BackendPlayer {
    BackendPlayer() = default;
    /// `isNewlyCreated` replaces the result's own flag, which a new account's second sign-in no longer carries.
    BackendPlayer(LoginResult result, std::vector<PlayerSegment> segments, bool isNewlyCreated);

    bool IsSignedIn() const { return !loginResult.PlayerId.empty(); }
    const std::string& SessionTicket() const { return loginResult.SessionTicket; }
    const std::string& BackendId() const { return loginResult.PlayerId; }
    const std::string& EntityId() const { return loginResult.EntityId; }
    std::string DisplayName() const;
    std::string AvatarUrl() const;
    std::optional<DateTime> LastLoginTime() const { return loginResult.LastLoginTime; }

    /// Changes the local copy only.
    void UpdateUserData(const std::string& key, std::string value);
    bool IsInSegment(const std::string& segmentId) const;

    LoginResult loginResult;
    std::vector<PlayerSegment> playerSegments;
};

/// The maps are the login result's own: a feature that changes an entry changes what later readers see.
class BackendPlayerScriptableData : public BaseScriptableData<BackendPlayer> {
public:
    LoginResult& Login() { return Value().loginResult; }
    DataRecords& UserData() { return Login().UserData; }
    TextMap& TitleData() { return Login().TitleData; }
    DataRecords& ReadOnlyData() { return Login().ReadOnlyData; }
    const std::string& EntityId() { return Value().EntityId(); }
    const std::string& BackendId() { return Value().BackendId(); }

    OnlineUserModel GetOnlineUserModel();
};

}  // namespace NORV::Velkor
