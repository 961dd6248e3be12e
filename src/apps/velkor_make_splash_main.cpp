/*
 * Makes the splash clip in memory and writes its bytes in one atomic step to the game's assets
 * folder, or to the path given on the command line.
 */
#include <CLI/CLI.hpp>

#include "content/scenes/splash_clip.h"
#include "platform/base/files.h"

int main(int argc, char** argv) {
    using namespace NORV;
    Files::Path file = Files::AssetsFolder() / Velkor::SplashClipFile;
    CLI::App app("Paints the game's splash clip again.");
    app.add_option("file", file, "Where to write it, in place of the game's own");
    CLI11_PARSE(app, argc, argv);

    const std::vector<uint8_t> clip = Velkor::MakeSplashClip();
    Files::WriteAtomically(file, std::string(clip.begin(), clip.end()));
}
