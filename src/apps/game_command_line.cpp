/*
 * Binds command-line options to the fields of one GameOptions. Nothing is read here: the caller's
 * later parse writes through the references, so the options must live until it ends. An option
 * that is not given leaves its field at the default.
 */
#include "apps/game_command_line.h"

#include <CLI/CLI.hpp>

namespace NORV::Velkor {

void AddGameOptions(CLI::App& app, GameOptions& options) {
    constexpr int SmallestSide = 200, LargestSide = 8192;
    const auto setSize = [&options](const std::string& size) {
        // Five characters at most keep each number within an int. 1280x720 reads two numbers; 1280
        // alone reads one and is refused, and 1280x100 fails on its shorter side. The numbers are
        // stored before the check, so a refused size has already changed the options.
        const bool isRead = std::sscanf(size.c_str(), "%5dx%5d", &options.width, &options.height) == 2;
        if (!isRead || std::min(options.width, options.height) < SmallestSide ||
            std::max(options.width, options.height) > LargestSide) {
            throw CLI::ValidationError("--size", "write it as 1280x720");
        }
    };
    app.add_option("--data", options.dataFolder, "The folder for saved data")->type_name("DIR");
    app.add_option("--services", options.servicesUrl, "Use these services instead of starting its own")
        ->type_name("URL");
    app.add_option_function<std::string>("--size", setSize, "The size of the picture")->type_name("WxH");
    app.add_option("--language", options.language, "The device's language")->check(CLI::IsMember({"ar", "en"}));
    app.add_option("--quality", options.quality, "The graphics level of a new player")
        ->check(CLI::IsMember({"low", "med", "high", "ultra"}));
    app.add_option("--link", options.link, "A deep link to open")->type_name("URL");
#if VELKOR_DEBUG_TOOLS
    app.add_option("--scene", options.scene,
                   "Start in this test scene: SandboxTest, RandomDriversTest, CharacterStressTest, AssetGridTest or "
                   "DamageTestLab")
        ->type_name("NAME");
    app.add_flag("--test-bot", options.isTestBot,
                 "Go to the test game server of tuning/test_game_server.json from the home screen, and drive there by "
                 "itself (Ctrl+I stops it)");
#endif
}

}  // namespace NORV::Velkor
