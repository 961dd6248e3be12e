/*
 * Paints one PNG for each outfit that has no police rank, named by the outfit's id, into the
 * assets folder or the folder given on the command line.
 */
#include <CLI/CLI.hpp>

#include "content/camera_character/character_portrait.h"
#include "platform/base/files.h"

int main(int argc, char** argv) {
    using namespace NORV;
    Files::Path folder = Files::AssetsFolder() / "backend/pictures/characters";
    CLI::App app("Paints the catalogue's pictures of the characters again.");
    app.add_option("folder", folder, "Where to write them, in place of the game's own");
    CLI11_PARSE(app, argc, argv);

    for (const Velkor::Outfit& outfit : Velkor::AllOutfits()) {
        // A picture already there for a ranked outfit is left as it is.
        if (outfit.policeRank > 0) continue;
        const std::vector<uint8_t> picture = EncodePng(PaintPortrait(outfit));
        Files::WriteAtomically(folder / (outfit.id + ".png"), std::string(picture.begin(), picture.end()));
    }
}
