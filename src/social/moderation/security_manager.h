#pragma once

#include "core/base/manager.h"
#include "social/data/chat_messages.h"
#include "social/data/moderation_events.h"

namespace NORV {
struct LoginResult;
}

namespace NORV::Velkor {

template <class Result>
struct FunctionAnswer;
struct BanUserModuleResult;
struct UnBanUserModuleResult;
struct GetBannedListResult;

/// Bans and lifts through the back-end's moderation functions, which decide who may; keeps a moderator's ban list and
/// count of today's bans; tells a banned player's phone to read its bans again, and announces a ban in "Global".
class SecurityManager final : public VelkorManager {
public:
    /// The moderator's bans today, as the back-end last counted them.
    static int CurrentBans();

protected:
    void OnManagerCreate() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnGetBannedUserList(const Action<bool>& callback);
    void GetBannedUsersList();
    void OnBannedList(const FunctionAnswer<GetBannedListResult>& answer);
    void OnBanUser(const BanUser& request);
    void AddBan();
    void OnBanAnswer(const FunctionAnswer<BanUserModuleResult>& answer);
    void SendBanMessages();
    void OnUnBanUser(const UnBanUser& request);
    void OnUnBanAnswer(const FunctionAnswer<UnBanUserModuleResult>& answer);
    void OnPrivateMessageReceived(const ChatMessagePtr& message);
    void OnDayCompleteEvent();
    void ResetCurrentAdminBansCount();

    Action<bool> m_BannedUsersResponseAction;
    BanUser m_BanUser;
    UnBanUser m_UnBanUser;
    std::string m_BackendId;
    bool m_IsDayComplete = false;
};

}  // namespace NORV::Velkor
