#include "backend/sign_in/device_info.h"

#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/scene/application.h"

namespace NORV::Velkor {
namespace {

constexpr const char* DeviceIdKey = "velkor_device_id";

}  // namespace

DeviceInfo::DeviceInfo()
    : Description(Device::Info()),
      Version(Application::Version()),
      DeviceUniqueId(GetDeviceId()),
      TargetFrameRate(Application::TargetFrameRate()) {}

std::string DeviceInfo::LoadDeviceIdFromPrefs() {
    // The id is a guest's credential, so the log only says whether there is one.
    const bool isStored = !Preferences::GetString(DeviceIdKey).empty();
    Log::Info("[DeviceInfo] Device ID from preferences: {}", isStored ? "(hidden)" : "");
    if (!isStored) SaveDeviceId(GetDeviceId());
    return Preferences::GetString(DeviceIdKey);
}

void DeviceInfo::SaveDeviceId(const std::string& id) {
    Preferences::SetString(DeviceIdKey, id);
    Preferences::Save();
}

}  // namespace NORV::Velkor
