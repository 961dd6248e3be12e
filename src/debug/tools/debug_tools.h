#pragma once

// The game's entry into the debug overlay: one "Debug Tools" link, last on the overlay's initial page, that opens the
// page of the game's own debug pages. It lives in the "Debug" scene, which only developers get, and survives scene
// loads; a second copy destroys itself.

#include <string>

#include "debug/overlay/debug_page.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// The icons of the debug pages, as names of the icon font.
namespace DebugIcons {

namespace AssetKeys {
inline constexpr char Settings[] = "settings";
inline constexpr char Tools[] = "build";
inline constexpr char FrameRate[] = "speed";
inline constexpr char Memory[] = "memory";
inline constexpr char Console[] = "terminal";
inline constexpr char Car[] = "directions_car";
}  // namespace AssetKeys

struct Icon {
    static std::string Load(std::string_view key) { return std::string(key); }
    static std::string Tools() { return Load(AssetKeys::Tools); }
    static std::string FPS() { return Load(AssetKeys::FrameRate); }
    static std::string RAM() { return Load(AssetKeys::Memory); }
    static std::string Console() { return Load(AssetKeys::Console); }
};

}  // namespace DebugIcons

class DebugTools : public Component {
public:
    /// The live instance; throws when there is none.
    static DebugTools& Instance();

    /// The overlay's initial page, once started.
    DebugPage* InitialPage() const { return _initialPage; }
    int LinkButtonId() const { return _linkButtonId; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    DebugPage* _initialPage = nullptr;
    int _linkButtonId = -1;
};

/// Links to the frame-rate graph, the log console, the system information and the game's pages.
class DebugToolsPage : public DebugPage {
public:
    std::string Title() const override { return "Debug Tools"; }

protected:
    Routine Initialize() override;
};

}  // namespace NORV::Velkor
