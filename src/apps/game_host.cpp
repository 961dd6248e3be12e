#include "apps/game_host.h"

#if VELKOR_DEBUG_TOOLS
#include "core/data/player_config.h"
#include "core/startup/debug_manager.h"
#include "debug/bot/game_server_network_ai.h"
#include "online/data/network_client_controller_data.h"
#endif

#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <system_error>

#include "apps/register_game.h"
#include "core/data/game_settings.h"
#include "core/data/scene_flow.h"
#include "local_services/service_host.h"
#include "local_services/storage/database.h"
#include "platform/audio/audio.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/database_check.h"
#include "platform/base/date_time.h"
#include "platform/base/files.h"
#include "platform/base/preferences.h"
#include "platform/canvas/canvas.h"
#include "platform/input/input.h"
#include "platform/phone/device.h"
#include "platform/render/graphics.h"
#include "platform/render/window.h"
#include "platform/scene/application.h"
#include "platform/scene/catalogue.h"
#include "ui/data/start_notices.h"

namespace NORV::Velkor {
namespace {

std::filesystem::path ChooseDataFolder(const std::filesystem::path& wanted) {
    if (!wanted.empty()) Files::SetDataFolder(wanted);
    return Files::DataFolder();
}

/// Gives each large block (a picture, a mesh, a sound) pages of its own, which go back to the system when it is freed.
/// Left to itself the allocator raises this bound as soon as one such block is freed, and from then on keeps the
/// memory of every load in its heap: each trip between the garage and play would leave the game larger.
///
/// Fixing that bound also fixes the free room that the heap keeps at its top to as little. A graphics driver on the
/// processor takes and frees blocks there at each draw: handed back to the system each time, their pages came back
/// one fault at a time, in every frame. That much room is kept instead.
void KeepLargeBlocksApart() {
    constexpr int LargeBlockBytes = 128 * 1024;
    constexpr int KeptTopBytes = 8 << 20;
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
}

/// What a start takes on the phone's disk before the player can play, beside what it already holds: the shared memory
/// and logs of the preferences and of the services' stores, the writes of a sign-in, and the game's own log and
/// records, some 300 KiB while the home screen shows. With less, some of them fail or not according to what an earlier
/// start left (a start that was refused before it had grown them, or a log that it frees as it begins anew), and a
/// player who has played would sign in to a refusal on the screen of a new one.
constexpr std::uintmax_t StartBytes = 512 << 10;

/// The room that the disk has left, where it is less than a start takes with `extraBytes` more. A filesystem that says
/// nothing of its room is left to the writes themselves.
std::optional<std::uintmax_t> WantOfRoomToStart(const std::filesystem::path& folder, std::uintmax_t extraBytes) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error || space.available >= StartBytes + extraBytes) return std::nullopt;
    return space.available;
}

/// Refuses a start that has less room on the disk than it takes, as any start that meets a full disk is.
void RequireRoomToStart(const std::filesystem::path& folder, std::uintmax_t extraBytes = 0) {
    const std::optional<std::uintmax_t> available = WantOfRoomToStart(folder, extraBytes);
    if (!available) return;
    throw std::system_error(
        std::make_error_code(std::errc::no_space_on_device),
        fmt::format("{} KiB are free, and a start takes {} KiB", *available >> 10, (StartBytes + extraBytes) >> 10));
}

/// What setting the damaged log of the preferences in `file` aside takes on the disk at most, while it is set aside: a
/// copy of the whole log beside the part of it kept in its place. Nothing where it is whole.
std::uintmax_t RoomToSetAside(const std::filesystem::path& file) {
    if (!DatabaseDamage(file)) return 0;
    std::error_code unknown;
    const std::uintmax_t logBytes = std::filesystem::file_size(file.string() + "-wal", unknown);
    return unknown ? 0 : 2 * logBytes;
}

/// Whether the start failed because the disk had no room for the game's data.
bool IsForWantOfRoom(const std::exception& fault) {
    if (dynamic_cast<const LocalServices::DiskFullError*>(&fault)) return true;
    const auto* system = dynamic_cast<const std::system_error*>(&fault);
    return system && Files::IsForWantOfRoom(system->code());
}

void DescribeDevice(const GameOptions& options) {
    if (!options.language.empty()) Device::SetLocale(options.language);
    Device::Info().launchLink = options.link;
    Asset<DefaultGameSettingsScriptableData>()->qualityOverride =
        ParseEnum<GraphicQuality>(options.quality, LetterCase::Ignore);
}

}  // namespace

GameHost::GameHost(GameOptions options)
    : m_Options(std::move(options)), m_Lock(ChooseDataFolder(m_Options.dataFolder)) {
    KeepLargeBlocksApart();
    OpenWindow();
    Log::OpenFile(Files::DataFolder() / "velkor.log");
    if (m_Options.isClockHeld) Clock::Hold(Clock::UtcNow());
    const char* refusedScene = OpenData();

    DescribeDevice(m_Options);
#if VELKOR_DEBUG_TOOLS
    GameServerNetworkAI::isAiEnabled = m_Options.isTestBot;
    Asset<NetworkClientControllerData>()->isAiEnabled = m_Options.isTestBot;
    // The bot is one of the debug tools, which come up only on a developer's device. While the title lists no
    // developers, that is one that says so; otherwise the bot's account must be listed.
    if (m_Options.isTestBot) {
        Preferences::SetBool(PlayerConfigScriptableData::DeveloperPreferenceKey, true);
        Preferences::SetBool(DebugManager::PreferenceKey, true);
    }
#endif
    InstallCanvas();
    RegisterGame();
    if (refusedScene) {
        Catalogue::LoadScene(AssetReference(refusedScene));
    } else {
        Catalogue::LoadScene(m_Options.scene.empty() ? AssetReference(SceneKeys::Boot)
                                                     : AssetReference(m_Options.scene));
    }
}

GameHost::~GameHost() {
    Application::Shutdown();
    Preferences::Close();
}

void GameHost::OpenWindow() {
    if (m_Options.display == GameOptions::Display::None) return Screen::SetSize(m_Options.width, m_Options.height);

    const bool offscreen = m_Options.display == GameOptions::Display::Offscreen;
    m_Window = std::make_unique<Window>(WindowSettings{"Velkor", m_Options.width, m_Options.height, offscreen});
    if (!offscreen) {
        Input::ConnectDevices();
        Audio::Open(AudioOutput::Speakers);
    }
    m_Window->minimizedChanged.Add(this, Application::SetPaused);
    Application::AddSystem(FramePhase::Poll,
                           {this,
                            [this] {
                                m_Window->PumpEvents();
                                if (m_Window->IsCloseRequested()) Application::Quit();
                            }},
                           std::numeric_limits<int>::min());
    Application::AddSystem(FramePhase::Draw, {this, [this] {
                                                  if (m_Window->IsMinimized()) return;
                                                  Graphics::DrawFrame();
                                                  m_Window->Present();
                                              }});
}

const char* GameHost::OpenData() {
    try {
        // Before the room is measured, so that a refusal is in the language that the player chose, where they can
        // be read. A start without room to set a damaged log aside and then go on is refused, and leaves the log as
        // it is, so that the start that goes on sets it aside and tells the player.
        const std::filesystem::path preferences = Files::DataFolder() / "preferences.db";
        const std::uintmax_t setAsideBytes = RoomToSetAside(preferences);
        const bool hasRoom = !WantOfRoomToStart(Files::DataFolder(), setAsideBytes);
        const bool isPreferencesLogKept = Preferences::Open(preferences, hasRoom ? Preferences::Damaged::SetAside
                                                                                 : Preferences::Damaged::LeaveForLater)
                                              .has_value();
        RequireRoomToStart(Files::DataFolder(), hasRoom ? 0 : setAsideBytes);
        ConnectToServices();
        // Told once, whichever of the phone's stores had its log damaged.
        auto& notices = Asset<StartNoticesData>()->messageKeys;
        if (isPreferencesLogKept && std::ranges::count(notices, "Saved Progress Damaged") == 0)
            notices.push_back("Saved Progress Damaged");
        return nullptr;
    } catch (const LocalServices::DamagedDatabaseError& fault) {
        m_Services.reset();
        Log::Error("The saved progress in {} is damaged and cannot be read; nothing of it was changed or deleted ({}).",
                   fault.File().string(), fault.what());
        if (m_Options.display == GameOptions::Display::None) {
            Preferences::Close();
            throw std::runtime_error("The saved progress in " + fault.File().string() +
                                     " is damaged and cannot be read; it is left as it is: restore it from a copy.");
        }
        return SceneKeys::ProgressDamaged;
    } catch (const std::exception& fault) {
        if (!IsForWantOfRoom(fault)) throw;
        m_Services.reset();
        Log::Error("The phone is full: Velkor cannot start until some space is freed in {} ({}).",
                   Files::DataFolder().string(), fault.what());
        // Where nothing can be drawn the log says it, and the start ends as any other that fails.
        if (m_Options.display == GameOptions::Display::None) {
            Preferences::Close();
            throw std::runtime_error("The phone is full: free some space in " + Files::DataFolder().string() +
                                     ", then start Velkor again.");
        }
        return SceneKeys::PhoneFull;
    }
}

void GameHost::ConnectToServices() {
    if (m_Options.servicesUrl.empty()) {
        m_Services = std::make_unique<LocalServices::ServiceHost>(
            LocalServices::ServiceOptions{.dataFolder = Files::DataFolder() / LocalServices::ServicesFolderName,
                                          // One player on a phone: a reserve of his size, not of a shared server's.
                                          .store = StoreBoundSettings::OnePlayer(),
                                          // A player has no start option to pass: the game takes the way back
                                          // from a damaged log itself, and tells him.
                                          .isKeepingLogsBeforeDamage = true});
        if (!m_Services->KeptLogs().empty()) Asset<StartNoticesData>()->messageKeys.push_back("Saved Progress Damaged");
        m_Services->StartChat();
        m_Services->StartRealtime();
        m_Services->StartRooms();
        m_Services->StartVoice();
    }
    BackendClient::Instance().SetAddress(m_Services ? m_Services->Url() : m_Options.servicesUrl);
}

void GameHost::Run() {
    Application::Run(true);
}

void GameHost::StepFrame(double seconds, bool draw) {
    if (m_Options.isClockHeld) Clock::Advance(TimeSpan::FromSeconds(seconds));
    Application::RunFrame(seconds, draw || m_Options.display == GameOptions::Display::Window);
}

void GameHost::SkipTime(double seconds) {
    Clock::Advance(TimeSpan::FromSeconds(seconds));
    Application::SkipRealTime(seconds);
}

}  // namespace NORV::Velkor
