#include "content/world/cinematic_messages.h"

#include "camera_character/data/camera_data.h"
#include "world/cutscenes/custom_tracks.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {
namespace {

/// Seconds after the start at which the letterbox bars slide in, and before the end at which they slide away.
constexpr double BarsEnter = 0.3;
constexpr double BarsLeave = 0.6;

}  // namespace

void AddCinematicMessages(CustomEventTrack& messages, double length,
                          std::span<const std::pair<double, const char*>> own) {
    using namespace CutSequenceMessages;
    for (const char* first : {SequenceStarted, CameraStarted, ShowCinematicUiView})
        messages.Add({0, CinematicMoment}, {first});
    for (const auto& [at, message] : own) messages.Add({at, CinematicMoment}, {message});
    // Once the overlay is there.
    messages.Add({BarsEnter, CinematicMoment}, {CinematicBarStarted});
    messages.Add({length - BarsLeave, CinematicMoment}, {CinematicBarEnded});
    for (const char* last : {CameraEnded, HideCinematicUiView, SequenceEnded})
        messages.Add({length - CinematicMoment, CinematicMoment}, {last});
}

}  // namespace NORV::Velkor
