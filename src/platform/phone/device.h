#pragma once

/// The device that the game runs on. The game is told that it is an Android phone; the figures are this computer's.

#include <string>
#include <string_view>

#include "platform/base/delegate.h"

namespace NORV::Device {

enum class Platform { Android, IPhone };

struct Description {
    Platform platform = Platform::Android;
    std::string model;
    std::string operatingSystem;
    std::string processorType;
    int processorCount = 0;
    int processorMegahertz = 0;
    int systemMemoryMegabytes = 0;
    int graphicsMemoryMegabytes = 0;
    /// The card's PCI device number, or 0 when it does not tell.
    int graphicsDeviceId = 0;
    std::string graphicsDeviceName;
    /// The renderer's shading level: 35 for the OpenGL ES 3.0 that it asks for.
    int graphicsShaderLevel = 35;
    /// A desktop has none of these.
    bool supportsAccelerometer = false;
    bool supportsGyroscope = false;
    bool supportsLocationService = false;
    /// In English, such as "Arabic (SA)".
    std::string cultureName;
    /// The link that started the game, if one did.
    std::string launchLink;
    /// The local services are always within reach.
    bool isNetworkReachable = true;
};

/// Read once. The program's options and tests may change it before the game starts.
Description& Info();
/// Sets the culture from a locale name such as "ar" or "ar_SA.UTF-8".
void SetLocale(std::string_view locale);

/// Random, and kept in the data folder, so that each running copy is a device of its own.
std::string UniqueId();
/// A random identifier of `byteCount` bytes, in hex, kept in `fileName` of the data folder: read where it is there,
/// else made and written. One that the phone cannot write holds in `unsaved` until the game closes, and each later
/// call tries to write it again; `what` names it in the log, once.
std::string KeptRandomId(const std::string& fileName, size_t byteCount, std::string& unsaved, std::string_view what);

void SetScreenNeverSleeps(bool neverSleeps);

/// A link that reaches the running game. On a desktop, one that is dropped on the window.
Multicast<const std::string&>& LinkActivated();

/// Hands a web or mail address to the desktop. Without a visible window it is only logged.
void OpenUrl(const std::string& url);
/// A desktop has none of a phone's apps, so links to them open as web pages.
inline bool IsPackageInstalled(std::string_view packageName) {
    return false;
}

}  // namespace NORV::Device
