#pragma once

/// What the player lets the game use. The answers belong to the device: deleting the preferences keeps them.

#include "platform/base/delegate.h"

namespace NORV {

enum class Permission { Photos, Microphone, MediaAudio };
enum class PermissionAnswer { Denied, Granted, DeniedAndDontAskAgain };

namespace Permissions {

bool IsGranted(Permission permission);
/// Asks the player, unless the permission is held or they have said not to ask again. Never answers inside the call.
void Request(Permission permission, Action<PermissionAnswer> onAnswer);
/// The page on which a phone lets the player take back their answers.
void OpenAppSettings();

}  // namespace Permissions
}  // namespace NORV
