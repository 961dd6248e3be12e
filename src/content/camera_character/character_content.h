#pragma once

namespace NORV::Velkor {

/// The shells, models, pictures, emotes and sounds of the characters, and the container that lists them.
void RegisterCharacterContent();

}  // namespace NORV::Velkor
