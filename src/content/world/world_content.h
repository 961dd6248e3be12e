#pragma once

namespace NORV::Velkor {

/// The three maps with their cells and minimap pictures, and the templates of the world's effects.
void RegisterWorldContent();

}  // namespace NORV::Velkor
