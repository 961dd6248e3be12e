#include "content/scenes/game_scenes.h"
#include "core/data/game_language.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

namespace {

/// A start that cannot go on: why, in the player's language, and a button that closes the game.
void BuildRefusedStart(Scene& scene, const char* name, Kit::IconName icon, Kit::Key title, Kit::Key message) {
    ShowStoredLanguage();
    const Ref<Canvas> canvas = scene.Add<Canvas>();
    const Kit::Screen screen(canvas->Object());
    screen.Backdrop();
    const auto panel = screen.Centre().Panel().Width(Kit::Measure::Dialog).Named(name);
    const auto heading = panel.Column().Centred();
    heading.Emblem(icon, Kit::Palette::Bad);
    heading.Title(title);
    panel.Paragraph(message);
    panel.Row().Evenly().PrimaryButton("Phone Full Close", {canvas, [] { Application::Quit(); }}, "close");
}

}  // namespace

void BuildPhoneFullScene(Scene& scene) {
    // Nothing else can go on without room: the game starts afresh once the player has made some.
    BuildRefusedStart(scene, "PhoneFull", "storage", "Phone Full Title", "Phone Full Message");
}

void BuildProgressDamagedScene(Scene& scene) {
    // Nothing is served from a damaged file, and nothing is written over what can still be saved from it.
    BuildRefusedStart(scene, "ProgressDamaged", "error", "Progress Damaged Title", "Progress Damaged Message");
}

}  // namespace NORV::Velkor
