/*
 * Makes the highway ad clip in memory and writes its bytes in one atomic step to the game's assets
 * folder, or to the path given on the command line.
 */
#include <CLI/CLI.hpp>

#include "content/ads/house_ad_clips.h"
#include "platform/base/files.h"

int main(int argc, char** argv) {
    using namespace NORV;
    Files::Path file = Files::AssetsFolder() / Velkor::DuskHighwayAdFile;
    CLI::App app("Paints the clips of the title's own ads again.");
    app.add_option("file", file, "Where to write the highway clip, in place of the game's own");
    CLI11_PARSE(app, argc, argv);

    const std::vector<uint8_t> clip = Velkor::MakeDuskHighwayAd();
    Files::WriteAtomically(file, std::string(clip.begin(), clip.end()));
}
