#pragma once

/// The game's side of the phone's runtime permissions: the microphone, reading images (the gallery picker) and
/// reading sound files. It remembers the player's last answer to each in the preferences, so that a refusal for good
/// is never asked again; only the app's settings page can turn it round.
///
///     PermissionManager::RequestReadPhotosPermission({this, [this](PermissionCallbackType answer) { ... }});

#include <string>

#include "platform/base/delegate.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "services/data/permission_callback_type.h"

namespace NORV::Velkor {

class PermissionManager : public Component {
public:
    using Callback = Action<PermissionCallbackType>;

    static constexpr const char* MicPreference = "MicPermissionCallbackType";
    static constexpr const char* ReadPhotosPreference = "ReadPhotosPermissionCallbackType";
    static constexpr const char* ReadMediaAudioPreference = "ReadMediaAudioPermissionCallbackType";
    /// Images and sound files share one answer up to API level 32.
    static constexpr const char* ReadExternalStoragePreference = "ReadExternalStoragePermissionCallbackType";

    /// Read once and kept; a reading of 0 is read again next time.
    static int AndroidSdkLevel();
    /// For tests that play another device: the next use reads the level again.
    static void ForgetAndroidSdkLevel();

    static bool CheckAndroidPermission(const std::string& permission);
    static bool CheckMicPermission();
    static bool CheckReadPhotosPermission();
    static bool CheckReadMediaAudioPermission();

    /// Asks the phone, and calls back with its answer for this permission; an answer for another is only logged.
    static void RequestAndroidPermission(const std::string& permission, Callback callback);
    /// Granted at once when held, refused at once when refused for good, else asked and the answer stored.
    static void RequestMicPermission(Callback callback);
    static void RequestReadPhotosPermission(Callback callback);
    static void RequestReadMediaAudioPermission(Callback callback);

    /// Opens the app's page in the system settings.
    static void RedirectToSettingPermissions();
    /// Runs the action once the game has its focus back, as after the settings page.
    static Routine WaitForApplicationResume(Action<> action);

    static std::string MicPermissionName();
    static std::string ReadPhotosPermissionName();
    static std::string ReadMediaAudioPermissionName();
};

}  // namespace NORV::Velkor
