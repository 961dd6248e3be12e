// Renders the catalogue's pictures of cars, parts, rims and plates from their models. Run it after changing a design.

#include <CLI/CLI.hpp>
#include <iostream>

#include "content/car/car_photographer.h"
#include "platform/base/files.h"

int main(int argumentCount, char** arguments) {
    CLI::App commandLine{"Renders the catalogue's pictures of cars, parts, rims and plates."};
    std::string folder = NORV::Files::AssetsFolder() / "backend/pictures";
    commandLine.add_option("--out", folder, "Where the pictures go")->capture_default_str();
    CLI11_PARSE(commandLine, argumentCount, arguments);

    try {
        NORV::Velkor::PhotographCatalogue(folder);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
