/*
 * Names the placeholder clip for each body mask and finds emotes by id, where the first of several
 * equal ids wins.
 */
#include "camera_character/data/emote_configuration.h"

namespace NORV::Velkor {

std::string_view EmoteSlotName(EmoteMask mask) {
    switch (mask) {
        case EmoteMask::FullBody:
            return "Emote Full Body";
        case EmoteMask::UpperBody:
            return "Emote Upper Body";
        case EmoteMask::LeftHand:
            return "Emote Left Hand";
        case EmoteMask::RightHand:
            return "Emote Right Hand";
        default:
            return "";
    }
}

const EmoteConfiguration* CharacterEmoteConfiguration::GetEmoteConfiguration(std::string_view emoteId) const {
    const auto found = std::ranges::find(emoteConfigurations, emoteId, &EmoteConfiguration::emoteId);
    // Points into the vector itself, so it must not be kept across changes to emoteConfigurations.
    return found == emoteConfigurations.end() ? nullptr : &*found;
}

}  // namespace NORV::Velkor
