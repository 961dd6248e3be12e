#pragma once

/// Whom a cutscene shows, and what cutscenes say on Events::CutSequenceMessage.

#include <vector>

#include "camera_character/data/camera_data.h"
#include "core/data/scriptable_data.h"

namespace NORV {
class FreeLookCamera;
}

namespace NORV::Velkor {

/// Either may be empty.
struct TargetPlayerData {
    Ref<SceneObject> car;
    Ref<SceneObject> character;
};

struct GameplayCutSceneData {
    /// Set by the camera system.
    Ref<FreeLookCamera> gameplayCarCamera;
    TargetPlayerData mainTargetPlayer;
    TargetPlayerData opponentTargetPlayer;
    /// Framed as a group.
    std::vector<TargetPlayerData> extraTargetPlayers;
};

/// Whoever plays a cutscene fills this first.
class GameplayCutSceneScriptableData : public BaseScriptableData<GameplayCutSceneData> {};

namespace CutSequenceMessages {
/// The HUD is hidden between these two. The second also disposes of every cutscene.
inline constexpr char SequenceStarted[] = "SequenceStarted";
inline constexpr char SequenceEnded[] = "SequenceEnded";
inline constexpr char StreamingDistanceChanged[] = "CutSceneStreamingDistanceChanged";
inline constexpr char StartRecording[] = "StartRecording";
inline constexpr char StopRecording[] = "StopRecording";
/// The letterbox overlay opens and closes with the first two; its bars slide in and out with the others.
inline constexpr char ShowCinematicUiView[] = "ShowCinematicUiView";
inline constexpr char HideCinematicUiView[] = "HideCinematicUiView";
inline constexpr char CinematicBarStarted[] = "CinematicBarStarted";
inline constexpr char CinematicBarEnded[] = "CinematicBarEnded";
}  // namespace CutSequenceMessages

}  // namespace NORV::Velkor
