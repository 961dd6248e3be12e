/*
 * Asks Android for the microphone, photo and audio permissions and remembers the answers. A typed
 * request picks the permission name and the preference key that suit the system's API level, then
 * goes through one guarded path: already granted, refused for good, or ask the system. The answer
 * comes back through a callback, at once in the first two cases and later in the third. Separate
 * helpers open the app's settings and wait for the player's return.
 */
#include "core/utility/permission_manager.h"

#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/phone/permissions.h"

namespace NORV::Velkor {
namespace {

// From level 33 on, Android has separate permissions for images and audio; up to 32, one storage
// permission covers both.
constexpr int LastSharedStorageLevel = 32;

// Zero means not read yet; the level is fetched at the first use and kept until it is forgotten.
int g_AndroidSdkLevel = 0;

bool HasMediaPermissions() {
    return PermissionManager::AndroidSdkLevel() > LastSharedStorageLevel;
}

PermissionCallbackType StoredAnswer(const char* preference) {
    return static_cast<PermissionCallbackType>(Preferences::GetInt(preference));
}

// Stores an answer only when the system was really asked; the two early returns leave the
// preference as it was.
void GuardedRequest(const std::string& permission, const char* preference, PermissionManager::Callback callback) {
    // A permission granted in the system settings since a refusal for good counts: the stored refusal is old news.
    if (PermissionManager::CheckAndroidPermission(permission)) return callback(PermissionCallbackType::Granted);
    // After such a refusal Android shows no dialog any more, so the callback is answered from the
    // stored value. A plain refusal does not stop here, and the player is asked again.
    if (StoredAnswer(preference) == PermissionCallbackType::DeniedAndDontAskAgain)
        return callback(PermissionCallbackType::DeniedAndDontAskAgain);
    // An owned copy, because the answer may come long after this function has returned.
    const std::string key = preference;
    PermissionManager::RequestAndroidPermission(permission,
                                                {ApplicationOwner(), [key, callback](PermissionCallbackType answer) {
                                                     // Stored before the callback runs, so that code
                                                     // called from it already reads the new answer.
                                                     Preferences::SetInt(key, static_cast<int>(answer));
                                                     callback(answer);
                                                 }});
}

}  // namespace

int PermissionManager::AndroidSdkLevel() {
    if (g_AndroidSdkLevel == 0) g_AndroidSdkLevel = Permissions::ApiLevel();
    return g_AndroidSdkLevel;
}

void PermissionManager::ForgetAndroidSdkLevel() {
    g_AndroidSdkLevel = 0;
}

std::string PermissionManager::MicPermissionName() {
    return "android.permission.RECORD_AUDIO";
}

// Level 32 gives the storage permission, level 33 the one for images. The request below chooses
// its preference by the same test, and the two must stay in step, or an answer would be stored
// under the wrong key.
std::string PermissionManager::ReadPhotosPermissionName() {
    return HasMediaPermissions() ? "android.permission.READ_MEDIA_IMAGES" : "android.permission.READ_EXTERNAL_STORAGE";
}

std::string PermissionManager::ReadMediaAudioPermissionName() {
    return HasMediaPermissions() ? "android.permission.READ_MEDIA_AUDIO" : "android.permission.READ_EXTERNAL_STORAGE";
}

bool PermissionManager::CheckAndroidPermission(const std::string& permission) {
    const bool isGranted = Permissions::IsGranted(permission);
    Log::Info("PermissionManager :: CheckAndroidPermission :: {0} :: {1}", permission, isGranted);
    return isGranted;
}

bool PermissionManager::CheckMicPermission() {
    return CheckAndroidPermission(MicPermissionName());
}

bool PermissionManager::CheckReadPhotosPermission() {
    return CheckAndroidPermission(ReadPhotosPermissionName());
}

bool PermissionManager::CheckReadMediaAudioPermission() {
    return CheckAndroidPermission(ReadMediaAudioPermissionName());
}

// Asks without looking at the stored answers and without storing the new one; the guarded path
// adds both.
void PermissionManager::RequestAndroidPermission(const std::string& permission, Callback callback) {
    // Builds one listener for each outcome, with the answer fixed in advance; the system reports
    // only the permission's name.
    const auto handler = [permission, callback](std::string outcome, PermissionCallbackType answer) {
        return Action<const std::string&>{ApplicationOwner(), [=](const std::string& reported) {
                                              Log::Error(outcome + permission + " :: " + reported);
                                              // A report about another permission is logged but
                                              // does not reach this caller.
                                              if (reported == permission) callback(answer);
                                          }};
    };
    Permissions::Request(
        permission, {.granted = handler("PermissionManager :: PermissionGranted :: ", PermissionCallbackType::Granted),
                     .denied = handler("PermissionManager :: PermissionDenied :: ", PermissionCallbackType::Denied),
                     .deniedAndDontAskAgain = handler("PermissionManager :: PermissionDeniedAndDontAskAgain :: ",
                                                      PermissionCallbackType::DeniedAndDontAskAgain)});
}

void PermissionManager::RequestMicPermission(Callback callback) {
    GuardedRequest(MicPermissionName(), MicPreference, std::move(callback));
}

void PermissionManager::RequestReadPhotosPermission(Callback callback) {
    const char* preference = HasMediaPermissions() ? ReadPhotosPreference : ReadExternalStoragePreference;
    Log::Info("PermissionManager :: RequestReadPhotosPermission :: {0}", EnumName(StoredAnswer(preference)));
    GuardedRequest(ReadPhotosPermissionName(), preference, std::move(callback));
}

void PermissionManager::RequestReadMediaAudioPermission(Callback callback) {
    // Up to level 32 this is the same key that photos use, so a refusal for good of either one
    // holds for both.
    const char* preference = HasMediaPermissions() ? ReadMediaAudioPreference : ReadExternalStoragePreference;
    Log::Info("PermissionManager :: RequestReadMediaAudioPermission :: {0}", EnumName(StoredAnswer(preference)));
    GuardedRequest(ReadMediaAudioPermissionName(), preference, std::move(callback));
}

void PermissionManager::RedirectToSettingPermissions() {
    Permissions::OpenAppSettings();
}

Routine PermissionManager::WaitForApplicationResume(Action<> action) {
    // Focus is lost only some time after another screen is opened; without this pause the check
    // below could pass before the player has left.
    co_await Seconds(0.25);
    co_await Until([] { return Permissions::HasFocus(); });
    if (action) action();
}

}  // namespace NORV::Velkor
