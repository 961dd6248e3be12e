#pragma once

/// The phone's runtime permissions, by their Android names ("android.permission.RECORD_AUDIO"). The answers belong to
/// the device, as on a phone: they are kept in the data folder, and deleting the game's preferences keeps them. Once
/// the player has refused for good, the phone answers every later request at once with that refusal, and only the
/// app's settings page can change it.
///
///     Permissions::Request("android.permission.RECORD_AUDIO",
///                          {.granted = {this, &Mic::OnGranted}, .denied = {this, &Mic::OnDenied}});

#include <string>
#include <string_view>

#include "platform/base/delegate.h"

namespace NORV::Permissions {

/// The Android API level that the game is told it runs on: 34 unless it was set otherwise.
int ApiLevel();
void SetApiLevel(int level);

bool IsGranted(std::string_view permission);

/// Each handler is given the name of the permission that was answered.
struct Handlers {
    Action<const std::string&> granted;
    Action<const std::string&> denied;
    Action<const std::string&> deniedAndDontAskAgain;
};

/// Answers once, never inside the call: at once when the permission is held or refused for good, else when the
/// player has answered the phone's prompt.
void Request(const std::string& permission, Handlers handlers);

/// The page on which a phone lets the player change their answers. The game has no focus while it is open.
void OpenAppSettings();
bool HasFocus();

}  // namespace NORV::Permissions
