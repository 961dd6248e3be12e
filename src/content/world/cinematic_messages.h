#pragma once
/// The messages that frame each cinematic of the world's scenes on its track of messages, so that the HUD, the camera
/// rig and the letterbox overlay come and go alike in all of them.

#include <span>
#include <utility>

namespace NORV::Velkor {

class CustomEventTrack;

/// Seconds that a message's clip lasts, and after which a cinematic's own first messages follow its start.
inline constexpr double CinematicMoment = 0.05;

/// Starts the sequence, its camera and the letterbox overlay at once; then says the cinematic's `own` messages, each
/// at its time in seconds; brings the bars in shortly after the start and takes them away shortly before `length`;
/// and ends it all a moment before `length`.
void AddCinematicMessages(CustomEventTrack& messages, double length,
                          std::span<const std::pair<double, const char*>> own = {});

}  // namespace NORV::Velkor
