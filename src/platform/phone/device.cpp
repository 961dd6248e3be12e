/*
 * Describes this computer in the terms of a phone and connects the game to a few desktop services.
 * When its state loads, it reads the figures from Linux system files, SDL and the locale
 * variables, with fallbacks where a source is silent, and watches for text dropped on a visible
 * window. Such text travels from the SDL callback through a post to the main thread and on to the
 * `LinkActivated` listeners. The same state holds an identifier that could not be saved yet, which
 * `UniqueId` passes to `KeptRandomId` on each call.
 */
#include "platform/phone/device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/text.h"
#include "platform/base/url.h"
#include "platform/scene/data_asset.h"

namespace NORV::Device {
namespace {

/// What follows `prefix` on the first line of a system file that begins with it.
std::string ReadSystemValue(const Files::Path& file, std::string_view prefix = {}) {
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        // An empty prefix matches the first line, which is returned whole. With the prefix "model
        // name", the line "model name : Fast CPU" gives "Fast CPU". A file that cannot be opened
        // yields no lines and so an empty string.
        if (line.starts_with(prefix)) return Trim(prefix.empty() ? line : line.substr(line.find(':') + 1));
    }
    return {};
}

int ReadMegahertz() {
    // The kernel gives this figure in kilohertz, so 3600000 becomes 3600. Where the file is
    // absent, the current speed in "/proc/cpuinfo" stands in, and 0 when that is missing too.
    const auto kilohertz = ParseInt(ReadSystemValue("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (kilohertz) return *kilohertz / 1000;
    return static_cast<int>(ParseDouble(ReadSystemValue("/proc/cpuinfo", "cpu MHz")).value_or(0));
}

/// A card that does not tell is taken to share half of the system's memory, as a phone's does.
int ReadGraphicsMegabytes() {
    const auto bytes = ParseInt64(ReadSystemValue("/sys/class/drm/card0/device/mem_info_vram_total"));
    // Shifting by 20 turns bytes into mebibytes: 8589934592 becomes 8192. SDL already reports
    // system memory in mebibytes.
    return bytes ? static_cast<int>(*bytes >> 20) : SDL_GetSystemRAM() / 2;
}

/// The name of the card's kernel driver, which is as near as the system comes to naming the card.
std::string ReadGraphicsName() {
    std::ifstream lines("/sys/class/drm/card0/device/uevent");
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("DRIVER=")) return line.substr(7);
    }
    return "Software";
}

int ReadGraphicsId() {
    const std::string text = ReadSystemValue("/sys/class/drm/card0/device/device");
    try {
        // Base 16 accepts the "0x" that the kernel writes: "0x73bf" gives 29631. Text that is no
        // number, or too large for an int, throws and ends as 0.
        return text.empty() ? 0 : std::stoi(text, nullptr, 16);
    } catch (const std::exception&) {
        return 0;
    }
}

std::string SystemLocale() {
    // The order is the POSIX precedence for messages: `LC_ALL` overrides `LC_MESSAGES`, which
    // overrides `LANG`. A variable set to nothing counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) return value;
    }
    return {};
}

// Cuts the encoding and modifier, then splits language from region: "ar_SA.UTF-8" becomes "ar_SA"
// and then "Arabic (SA)". A language that is not two letters long, such as the "C" locale, counts
// as English. Other languages keep their code, so "fr_FR" gives "fr (FR)".
std::string CultureName(std::string_view locale) {
    const auto parts = Split(locale.substr(0, locale.find_first_of(".@")), '_');
    const std::string language = parts[0] == "ar"                           ? "Arabic"
                                 : parts[0].size() != 2 || parts[0] == "en" ? "English"
                                                                            : parts[0];
    return parts.size() > 1 ? language + " (" + parts[1] + ")" : language;
}

bool HasVisibleWindow() {
    // SDL returns null before its video part is initialised, which counts as no window. Comparing
    // through `string_view` compares the text rather than the pointers.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && driver != std::string_view("offscreen") && driver != std::string_view("dummy");
}

class DeviceState : public DataAsset {
public:
    Description info;
    Multicast<const std::string&> linkActivated;
    /// The id that the phone could not save yet: it holds for the run, and each later ask tries again.
    std::string unsavedId;

protected:
    void OnLoad() override {
        utsname system{};
        uname(&system);
        const std::string model = ReadSystemValue("/sys/class/dmi/id/product_name");
        info = {.model = model.empty() ? "Desktop" : model,
                .operatingSystem = std::string(system.sysname) + " " + system.release,
                .processorType = ReadSystemValue("/proc/cpuinfo", "model name"),
                .processorCount = SDL_GetCPUCount(),
                .processorMegahertz = ReadMegahertz(),
                .systemMemoryMegabytes = SDL_GetSystemRAM(),
                .graphicsMemoryMegabytes = ReadGraphicsMegabytes(),
                .graphicsDeviceId = ReadGraphicsId(),
                .graphicsDeviceName = ReadGraphicsName(),
                .cultureName = CultureName(SystemLocale())};
        // The result is remembered so that unloading removes the watch exactly when loading added
        // one, even if the video driver has changed or closed by then.
        m_WatchesDrops = HasVisibleWindow();
        if (m_WatchesDrops) SDL_AddEventWatch(&DeviceState::OnEvent, this);
    }

    void OnUnload() override {
        if (m_WatchesDrops) SDL_DelEventWatch(&DeviceState::OnEvent, this);
    }

private:
    // SDL may call an event watch on whichever thread adds the event, so listeners are not called
    // here. The link is copied into the posted action, which therefore does not depend on the
    // event's own text. SDL ignores what a watch returns.
    static int OnEvent(void* target, SDL_Event* event) {
        if (event->type != SDL_DROPTEXT) return 0;
        auto* self = static_cast<DeviceState*>(target);
        MainThread::Post({self, [self, link = Trim(event->drop.file)] { self->linkActivated(link); }});
        return 0;
    }

    bool m_WatchesDrops = false;
};

}  // namespace

Description& Info() {
    return Asset<DeviceState>()->info;
}

void SetLocale(std::string_view locale) {
    Info().cultureName = CultureName(locale);
}

// An id in `unsaved` takes precedence over the file, which is then not read. If the first write
// fails, the new id goes into `unsaved`; the next call returns the same id and tries the write
// again; once that succeeds, `unsaved` is cleared and later calls read the file.
std::string KeptRandomId(const std::string& fileName, size_t byteCount, std::string& unsaved, std::string_view what) {
    const Files::Path file = Files::DataFolder() / fileName;
    std::string id = unsaved.empty() ? Trim(Files::Read(file).value_or("")) : unsaved;
    // Only an id that came from the file may return here, for one from `unsaved` still has to be
    // written.
    if (!id.empty() && unsaved.empty()) return id;
    if (id.empty()) id = Crypto::ToHex(Crypto::RandomBytes(byteCount));
    if (const std::error_code fault = Files::TryWriteAtomically(file, id, Files::Access::OwnerOnly)) {
        // `unsaved` is still empty only at the first failure, which keeps the warning to one. It
        // must be tested before the assignment below.
        if (unsaved.empty())
            Log::Warning("{} holds until the game closes, for {} cannot be written: {}", what, file.string(),
                         fault.message());
        unsaved = id;
    } else {
        unsaved.clear();
    }
    return id;
}

std::string UniqueId() {
    // Sixteen bytes make 32 hex digits.
    return KeptRandomId("device_id", 16, Asset<DeviceState>()->unsavedId, "The device's id");
}

void SetScreenNeverSleeps(bool neverSleeps) {
    if (HasVisibleWindow()) neverSleeps ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

Multicast<const std::string&>& LinkActivated() {
    return Asset<DeviceState>()->linkActivated;
}

void OpenUrl(const std::string& url) {
    const auto address = Url::Parse(url);
    // Anything but a web or mail address is refused, so a file path or another program's scheme
    // does not reach the desktop.
    if (!(address && address->IsWeb()) && !url.starts_with("mailto:")) {
        return Log::Warning("[Device] Not an address that can be opened: {}", url);
    }
    Log::Info("[Device] Opening {}", url);
    if (HasVisibleWindow() && SDL_OpenURL(url.c_str()) != 0) Log::Warning("[Device] {}", SDL_GetError());
}

}  // namespace NORV::Device
