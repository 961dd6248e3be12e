#pragma once
/// Signing in, linking and signing out, as the screens ask for them and hear of them.

#include <variant>

#include "backend/data/profile_type.h"
#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

/// Success, and a message that is a key of the "Error Code Table" on failure.
using AccountAction = Action<bool, const std::string&>;

struct LoginRequest {
    ProfileType profileType = ProfileType::None;
    /// Adds the kind to the signed-in account instead of signing in with it.
    bool isLinkingAccount = false;
};

class LoginProfileRequestEvent : public ScriptableEvent<LoginRequest> {};
class LogoutProfileRequestEvent : public ScriptableEvent<ProfileType> {};
class LogoutProfileResponseEvent : public ScriptableEvent<ProfileType> {};

struct LoginWithEmailRequest {
    std::string email;
    /// Used for this one request and never stored.
    std::string password;
    AccountAction requestResponse;
};

/// `password` is the new one. A reset signs nobody in.
struct ResetEmailPasswordRequest : LoginWithEmailRequest {
    std::string verificationCode;
};

struct RegisterWithEmailRequest : LoginWithEmailRequest {
    std::string firstName;
    std::string lastName;
    std::string verificationCode;
};

using EmailRequest = std::variant<LoginWithEmailRequest, ResetEmailPasswordRequest, RegisterWithEmailRequest>;

/// Obtains the account service's token. A `LoginRequest` for `ProfileType::Email` then signs in, or links, with it.
class BackendLoginWithEmailEvent : public ScriptableEvent<EmailRequest> {};

struct LinkingAccountResponseArg {
    bool isSuccessLinking = false;
    std::string linkingMessage;
    ProfileType linkedProfileType = ProfileType::None;
};

class BackendLinkingAccountResponseEvent : public ScriptableEvent<LinkingAccountResponseArg> {};

struct ShowForceUpdateMessageArgs {
    float newForceVersion = 0;
};

class ShowForceUpdateMessageEvent : public ScriptableEvent<ShowForceUpdateMessageArgs> {};

struct ShowMaintenanceMessageArgs {
    std::string eta;
};

class ShowMaintenanceMessageEvent : public ScriptableEvent<ShowMaintenanceMessageArgs> {};

namespace Events {
/// There is no usable stored sign-in: the player has to choose one.
inline constexpr AssetKey<SimpleScriptableEvent> ProfileNotFound{"ProfileNotFound"};
/// A new account has received its default inventory, and is about to sign in again.
inline constexpr AssetKey<SimpleScriptableEvent> PlayerCreated{"PlayerCreated"};
/// The ban data has been filled from a refused sign-in.
inline constexpr AssetKey<SimpleScriptableEvent> BackendAccountBanned{"BackendAccountBanned"};
}  // namespace Events

}  // namespace NORV::Velkor
