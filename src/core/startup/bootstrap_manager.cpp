/*
 * Takes the game from a cold start to the initializer scene. The normal path is a chain of
 * callbacks: the video is prepared, plays to its end, the loading screen appears, and the load
 * begins. Skipping, or a video that fails, cuts the chain short and goes straight to the load. The
 * two paths share the handle of the pending delayed call and a flag that lets the load start only
 * once.
 */
#include "core/startup/bootstrap_manager.h"

#include "core/data/game_language.h"
#include "core/startup/debug_manager.h"
#include "platform/base/preferences.h"
#include "platform/render/video.h"

namespace NORV::Velkor {
namespace {

constexpr double PauseAfterClipSeconds = 0.25;
/// The loading screen is seen for this long before the heavy work begins.
constexpr double LoadDelaySeconds = 0.5;

}  // namespace

void BootstrapManager::OnCreate() {
    if (Preferences::HasKey(DebugManager::PreferenceKey)) {
        Log::SetFilter(Log::Filter::All);
        Catalogue::LoadSceneAsync(this, SceneKeys::Debug);
    }
    SetGameLanguage(StoredLanguage());
}

void BootstrapManager::OnStart() {
    skipVideo ? LoadGame() : PlaySplashVideo();
}

void BootstrapManager::PlaySplashVideo() {
    videoPlayer->prepared.Add(this, &BootstrapManager::OnVideoPrepared);
    videoPlayer->failed.Add(this, &BootstrapManager::SkipSplashVideo);
    videoPlayer->Prepare();
    if (Preferences::HasKey(SplashSkipKey)) {
        skipButton->SetActive(true);
    } else {
        // Only the presence of the key is ever tested, so the 0 carries no meaning.
        Preferences::SetInt(SplashSkipKey, 0);
    }
}

void BootstrapManager::OnVideoPrepared() {
    // A skip may come while the clip is still being prepared; without this check the splash would
    // start playing over the load.
    if (m_IsLoading) return;
    videoPlayer->prepared.Remove(this, &BootstrapManager::OnVideoPrepared);
    videoPlayer->Play();
    videoClipAudioEvent.Play(ObjectRef());
    // A clip of 4 s brings the loading screen at 4.25 s and the load at 4.75 s. The handle holds
    // whichever of the two calls is pending, so stopping it cancels the chain at either stage.
    m_DelayedCall = CallAfter(videoPlayer->Length() + PauseAfterClipSeconds,
                              {this, &BootstrapManager::ShowLoadingScreen}, TimeKind::Real);
}

void BootstrapManager::ShowLoadingScreen() {
    gameLoadingScreen->SetActive(true);
    m_DelayedCall = CallAfter(LoadDelaySeconds, {this, &BootstrapManager::LoadGame}, TimeKind::Real);
}

void BootstrapManager::SkipSplashVideo() {
    m_DelayedCall.Stop();
    gameLoadingScreen->SetActive(true);
    videoPlayer->Stop();
    videoClipAudioEvent.Stop(true);
    LoadGame();
}

void BootstrapManager::LoadGame() {
    // The exchange returns the old value: the first call gets false and goes on, and a later one,
    // such as a skip pressed during the load, returns here.
    if (std::exchange(m_IsLoading, true)) return;
    const auto onLoaded = [this](const SceneHandle& load) {
        if (!load.Succeeded()) throw std::runtime_error("The game cannot be loaded: " + load.Error());
        Log::Info("<color=green>unloading bootstrap scene</color>");
        // Unloaded last, once the new scene is in, because the loading screen is shown from this
        // scene until then.
        Scenes::Unload(Object().GetScene());
    };
    Catalogue::LoadSceneAsync(this, initializerScene).OnCompleted({this, onLoaded});
}

}  // namespace NORV::Velkor
