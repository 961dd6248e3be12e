// The voice service's question for the microphone. It lives beside the voice chats rather than with the service's
// record, since it goes through the game's permission manager, which keeps the player's last answer.

#include "core/utility/permission_manager.h"
#include "social/data/voice_service.h"

namespace NORV::Velkor {

void VoiceService::CheckAndRequestToMicPermission(Action<> onGranted) {
    PermissionManager::RequestMicPermission({this, [this, onGranted](PermissionCallbackType answer) {
                                                 if (answer == PermissionCallbackType::Granted) {
                                                     onGranted();
                                                 } else if (answer == PermissionCallbackType::Denied &&
                                                            onMicPermissionDenied) {
                                                     onMicPermissionDenied();
                                                 }
                                             }});
}

}  // namespace NORV::Velkor
