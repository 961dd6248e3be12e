/*
 * Puts together the splash: a video over an ink backdrop, a hidden skip button and a hidden
 * loading screen, with all three handed to one BootstrapManager through its fields. The builder
 * starts no playback itself, so what happens next is up to that manager.
 */
#include "content/scenes/game_scenes.h"
#include "content/scenes/splash_clip.h"
#include "core/startup/bootstrap_manager.h"
#include "platform/base/files.h"
#include "platform/render/video.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {
namespace {

Ref<VideoPlayer> AddSplashVideo(const Kit::Screen& screen) {
    // A clip that cannot be read becomes an empty string, so the scene is still built and the
    // player gets an empty source.
    const std::string clip = Files::Read(Files::AssetsFolder() / SplashClipFile).value_or("");
    const Kit::Box frame = screen.Overlay().Named("Splash");
    frame.Add<Image>()->SetColor(Kit::Palette::Ink);
    const Ref<VideoPlayer> player = frame.Add<VideoPlayer>();
    player->SetSource({clip.begin(), clip.end()});

    const Ref<Image> picture = frame.Overlay().Add<Image>();
    picture->SetFit(ImageFit::Cover);
    picture->SetBlankWithoutSprite(true);
    // The player has a texture to give only once it is prepared, so the picture takes it in this
    // callback and stays blank until then.
    player->prepared.Add(picture, [picture, player] { picture->SetTexture(player->GetTexture()); });
    return player;
}

Ref<SceneObject> AddLoadingScreen(const Kit::Screen& parent) {
    // The loading screen is made hidden and returned as an object, so that its holder can show it
    // later.
    const Kit::Screen screen(parent.Overlay().Named("GameLoadingScreen").Hidden().Object());
    screen.Backdrop();
    const Kit::Box middle = screen.Centre().Centred();
    middle.Spinner(Kit::Size::Large);
    middle.Heading("Boot Loading");
    return screen;
}

}  // namespace

void BuildBootScene(Scene& scene) {
    const Ref<BootstrapManager> boot = scene.Add<BootstrapManager>();
    const Kit::Screen screen(scene.Add<Canvas>()->Object());
    boot->videoPlayer = AddSplashVideo(screen);
    boot->videoClipAudioEvent.eventReference = SplashSound;
    boot->skipButton = screen.At(Kit::Anchor::BottomEnd)
                           .Button("Boot Skip", {boot, &BootstrapManager::SkipSplashVideo}, "skip_next")
                           .Named("SkipSplash")
                           .Hidden();
    boot->gameLoadingScreen = AddLoadingScreen(screen);
}

}  // namespace NORV::Velkor
