/*
 * Builds the pause menu, the countdown and the cut scene overlay. The menu binds its buttons to
 * the view's methods, while the other two prepare animations that their views depend on.
 * CountDownAnimation stands in for the countdown's show animation, and its final report is what
 * leads that view to hide itself. The overlay's bars and black sheet start in their out state and
 * wait for the view to play them.
 */
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/localization/localization.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_animation.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/hud/menus/mission_rows.h"
#include "ui/screens/hud/menus/pause_views.h"

namespace NORV::Velkor {
namespace {

constexpr float LetterboxHeight = 132;
constexpr float CinematicSeconds = 0.5f;

/// Three, two, one, go: a second each.
class CountDownAnimation final : public ViewAnimationAddOn {
public:
    explicit CountDownAnimation(Ref<Text> figure) : m_Figure(figure) {}

    void StartShowAnimation() override {
        // A repeated start must not leave two countdowns writing the same figure.
        m_Counting.Stop();
        m_Counting = baseView->StartRoutine(Count());
    }
    // Nothing is animated on hiding, but the view still has to be told that the hiding is over.
    void StartHideAnimation() override { baseView->OnHideAnimationOver(); }

private:
    Routine Count() {
        // Runs through 3, 2, 1 and 0, with zero shown as the go word. That makes four steps, so
        // the end is reported after about four seconds.
        for (int left = 3; left >= 0; --left) {
            m_Figure->SetText(left > 0 ? std::to_string(left) : Localized("Hud Go"));
            Audio::PlayOneShot(left > 0 ? InterfaceSounds::CountDown : InterfaceSounds::Go);
            // Drops from four times the size to 2.4 within the first 0.35 seconds of the step;
            // OutBack overshoots slightly before settling.
            Tweens::Scale(m_Figure->ObjectRef(), 2.4f, 0.35f).From(Vector3(4)).SetEase(Ease::OutBack);
            co_await Seconds(1);
        }
        baseView->OnShowAnimationOver();
    }

    Ref<Text> m_Figure;
    RoutineHandle m_Counting;
};

// Both tweens are assigned before SetStateOut, so the box begins in its out state without playing
// anything.
Ref<UITweenPreset> AddPreset(Kit::Box box, UITweenerPreset in, UITweenerPreset out) {
    const Ref<UITweenPreset> preset = box.Add<UITweenPreset>();
    preset->inTween.uiTweeners = {std::move(in)};
    preset->outTween.uiTweeners = {std::move(out)};
    preset->SetStateOut();
    return preset;
}

}  // namespace

void BuildPauseMenuView(PauseMenuView& view, Kit::Screen screen) {
    screen.Scrim();
    const auto body = screen.Centre().Row(Kit::Space::Wide).Height(820).AlignItems(Align::Stretch);

    const auto menu = body.Panel().Width(520).Pad(Kit::Space::Edge).Spacing(Kit::Space::Roomy);
    const auto heading = menu.Centre();
    heading.Emblem("pause");
    heading.Title("Hud Paused");
    menu.PrimaryButton("Hud Resume", {&view, &PauseMenuView::OnResume}, "play_arrow")
        .Named("Resume")
        .Add<ButtonShortcut>(Key::Escape, PadButton::Start);
    menu.Button("Hud Settings", {&view, &PauseMenuView::OnSettings}, "settings").Named("Settings");
    menu.Button("Hud Quit", {&view, &PauseMenuView::OnQuitRace}, "logout").Named("Quit");

    const auto missions = body.Panel().Width(Kit::Measure::Dialog);
    missions.Heading("Hud Missions");
    // Unlike the result screen, this list continues with the player's career missions.
    AddMissionList(missions)->listsCareerMissions = true;
}

void BuildCountDownTimerView(CountDownTimerView& view, Kit::Screen screen) {
    // A finished countdown is not kept for another showing.
    view.destroyOnHide = true;
    view.viewAnimationAddOn =
        std::make_unique<CountDownAnimation>(screen.Centre().Display().Tinted(Kit::Palette::Accent));
}

void BuildCutSceneCinematicView(CutSceneCinematicView& view, Kit::Screen screen) {
    // The bars hang outside the edges of a frame, which draws in from the screen's own.
    const Kit::Box frame = screen.Overlay().Named("Letterbox");
    frame.Rectangle().SetSizeDelta({});
    for (const float edge : {0.0f, 1.0f}) {
        RectTransform& bar = Hud::Shape(frame.Child("Bar").Height(LetterboxHeight + 2), Colors::Black, 0).Rectangle();
        // Each bar is one percent wider than the frame on either side. The pivot puts its inner
        // edge on the frame's edge: for the bottom bar, edge 0 gives a pivot of 1, so it hangs
        // below.
        bar.SetAnchors({-0.01f, edge}, {1.01f, edge});
        bar.SetPivot({0.5f, 1 - edge});
    }
    // A size of -264 pulls the frame in by 132 at the top and the bottom, bringing the bars into
    // view. Being 2 taller than that, they still reach past the screen's edge. The out size of 2
    // leaves them 1 beyond the screen.
    view.cutSequenceBarTween =
        AddPreset(frame, UITweenerPreset::RectSize({.y = -2 * LetterboxHeight}, CinematicSeconds),
                  UITweenerPreset::RectSize({.y = 2}, CinematicSeconds));

    const Kit::Box black = Hud::Shape(screen.Overlay(Padding::All(-2)).Named("Black"), Colors::Black, 0);
    // Here "in" means covered: the sheet fades to full black, and "out" uncovers the picture
    // again.
    view.blackFadeTween =
        AddPreset(black, UITweenerPreset::Fade(1, CinematicSeconds), UITweenerPreset::Fade(0, CinematicSeconds));
}

}  // namespace NORV::Velkor
