#include "content/scenes/game_scenes.h"
#include "core/data/game_language.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

void BuildPhoneFullScene(Scene& scene) {
    ShowStoredLanguage();
    const Ref<Canvas> canvas = scene.Add<Canvas>();
    const Kit::Screen screen(canvas->Object());
    screen.Backdrop();
    const auto panel = screen.Centre().Panel().Width(Kit::Measure::Dialog).Named("PhoneFull");
    const auto heading = panel.Column().Centred();
    heading.Emblem("storage", Kit::Palette::Bad);
    heading.Title("Phone Full Title");
    panel.Paragraph("Phone Full Message");
    // Nothing else can go on without room: the game starts afresh once the player has made some.
    panel.Row().Evenly().PrimaryButton("Phone Full Close", {canvas, [] { Application::Quit(); }}, "close");
}

}  // namespace NORV::Velkor
