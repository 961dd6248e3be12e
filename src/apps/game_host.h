#pragma once

// One running game: its data folder, window, services and scenes. A process holds one at a time.

#include <filesystem>
#include <memory>
#include <string>

#include "apps/folder_lock.h"
#include "platform/base/owner.h"

namespace NORV {
class Window;
}
namespace NORV::LocalServices {
class ServiceHost;
}

namespace NORV::Velkor {

struct GameOptions {
    enum class Display { Window, Offscreen, None };

    /// Empty for the user's own.
    std::filesystem::path dataFolder;
    /// Empty to start the local services inside this process.
    std::string servicesUrl;
    Display display = Display::Window;
    int width = 1280;
    int height = 720;
    /// "ar" or "en" in place of the device's language; a choice made in the settings still wins.
    std::string language;
    /// "low", "med", "high" or "ultra" in place of the level that suits the device.
    std::string quality;
    /// The deep link that the game was opened with.
    std::string link;
    /// The wall clock moves only with StepFrame and SkipTime.
    bool isClockHeld = false;
    /// A development build's test scene to start in, in place of the boot scene.
    std::string scene;
    /// A development build's game-server test bot, with its automatic drivers.
    bool isTestBot = false;
};

class GameHost : public Owner {
public:
    /// Loads the boot scene. What it throws is one sentence for the player.
    explicit GameHost(GameOptions options);
    ~GameHost();

    const GameOptions& Options() const { return m_Options; }

    /// Null when the game uses outside services.
    LocalServices::ServiceHost* Services() const { return m_Services.get(); }

    /// Plays in real time until the window closes or a signal arrives.
    void Run();
    void StepFrame(double seconds, bool draw);
    /// Moves the wall clock and real time on without a frame.
    void SkipTime(double seconds);

private:
    void OpenWindow();
    /// Opens the preferences and the services. The scene that tells the player why the game cannot start, with the
    /// reason in the log, when the phone has no room for them or the saved progress is damaged and the game can draw;
    /// where it cannot, that throws. None when they opened.
    const char* OpenData();
    void ConnectToServices();

    GameOptions m_Options;
    FolderLock m_Lock;
    std::unique_ptr<LocalServices::ServiceHost> m_Services;
    std::unique_ptr<Window> m_Window;
};

}  // namespace NORV::Velkor
