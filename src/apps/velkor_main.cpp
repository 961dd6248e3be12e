/*
 * Parses the options, then builds a GameHost and runs it; an exception from either is printed and
 * becomes a failing exit code.
 */
#include <CLI/CLI.hpp>

#include "apps/game_command_line.h"
#include "platform/scene/application.h"

int main(int argc, char** argv) {
    using namespace NORV;

    Velkor::GameOptions options;
    CLI::App app("Velkor: drift through the desert.", "velkor");
    Velkor::AddGameOptions(app, options);
    CLI11_PARSE(app, argc, argv);

    try {
        Application::QuitOnSignals();
        // The host is a temporary, destroyed at the end of this statement, so its shutdown comes
        // before main returns.
        Velkor::GameHost(options).Run();
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
