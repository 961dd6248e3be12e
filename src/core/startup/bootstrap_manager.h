#pragma once

#include "core/data/scene_flow.h"
#include "core/data/sound_assets.h"
#include "platform/scene/catalogue.h"

namespace NORV {
class VideoPlayer;
}

namespace NORV::Velkor {

/// Runs the boot scene: chooses the language, plays the splash and loads the initializer scene in its own place.
class BootstrapManager : public Component {
public:
    /// Stored at the first start; from then on the splash can be skipped.
    static constexpr char SplashSkipKey[] = "Velkor_Splash_Skip_Option_Key";

    void SkipSplashVideo();

    bool skipVideo = false;
    AssetReference initializerScene = SceneKeys::Initializer;
    Ref<VideoPlayer> videoPlayer;
    Ref<SceneObject> gameLoadingScreen;
    Ref<SceneObject> skipButton;
    SoundEvent videoClipAudioEvent;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void PlaySplashVideo();
    void OnVideoPrepared();
    void ShowLoadingScreen();
    void LoadGame();

    RoutineHandle m_DelayedCall;
    bool m_IsLoading = false;
};

}  // namespace NORV::Velkor
