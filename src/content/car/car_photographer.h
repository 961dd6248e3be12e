#pragma once

#include <filesystem>

namespace NORV::Velkor {

/// Renders a picture of each car, part, rim and plate of the catalogue, and of each car in the showroom, into the
/// folder. It opens a hidden window and runs frames of its own, so it is for a program that does nothing else.
void PhotographCatalogue(const std::filesystem::path& folder);

}  // namespace NORV::Velkor
