#pragma once

#include <string>

#include "platform/phone/device.h"

namespace NORV::Velkor {

/// A snapshot of the phone and the build, for analytics, and the device's identity.
struct DeviceInfo : Device::Description {
    DeviceInfo();

    static std::string GetDeviceId() { return Device::UniqueId(); }
    /// The copy in the preferences, which is made now if there is none.
    static std::string LoadDeviceIdFromPrefs();
    static void SaveDeviceId(const std::string& id);

    std::string ProductName = "Velkor";
    std::string Version;
    std::string DeviceUniqueId;
    int TargetFrameRate = 0;
};

}  // namespace NORV::Velkor
