#pragma once

namespace NORV::Velkor {

/// Registers the emotes' clips and pictures, and lists them in the emote catalogue.
void RegisterEmotes();

}  // namespace NORV::Velkor
