// The HUD's root, and what it shows in every mode. It keeps to the corners and is never mirrored.

#include "camera_character/data/camera_data.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/character/character_input.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/button_emitters.h"
#include "ui/screens/hud/career/career_layouts.h"
#include "ui/screens/hud/common_game_play_group.h"
#include "ui/screens/hud/controls/character_controls.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/hud/xp_progress_handler.h"
#include "ui/screens/tutorial/tutorial_lesson_lock.h"
#include "ui/screens/tutorial/tutorial_views.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
namespace Palette = Kit::Palette;

constexpr int WantedStars = 5;
constexpr int WantedPointItems = 3;

// Adds a dim socket for each star, white at a fifth of full strength, with the lit star hidden
// inside it. Stars and their blinks are pushed in the same pass, so one index means the same star
// in both lists; keep the two in step.
void AddStars(CommonGamePlayGroup& group, Kit::Box row) {
    for (int index = 0; index < WantedStars; ++index) {
        const auto socket = row.Icon("star", Kit::Size::Medium).Tinted(Colors::White.WithAlpha(0.2f));
        const auto star = socket.Icon("star", Kit::Size::Medium).Tinted(Palette::Accent).Hidden();
        group.selectedStars.push_back(star);
        // The blink fades from 0 to 1 in a quarter of a second and back again, so a full cycle
        // takes half a second. It loops without end, so it does not finish by itself.
        group.selectedStarsAnimation.push_back(star.Add<TweenAnimation>([](SceneObject& object) {
            return Tweens::Fade(object.GetComponent<Graphic>(), 1, 0.25f)
                .From(0.0)
                .SetLoops(EndlessLoops, LoopType::Yoyo);
        }));
    }
}

// Builds one floating figure. The names of the tweens are turned round here: the in tween plays
// the departure, drifting to 70 while fading to nothing, and the out tween has no duration and
// puts the text back at 0, fully opaque, ready for the next use.
Ref<WantedPointAnimationItem> AddWantedPoints(Kit::Box parent) {
    const auto text = parent.Heading().Tinted(Palette::Drifter).Shadowed().Hidden();
    const Ref<WantedPointAnimationItem> item = text.Add<WantedPointAnimationItem>();
    item->wantedPointText = text;
    item->uiTweenPreset = text.Add<UITweenPreset>();
    item->uiTweenPreset->inTween.uiTweeners = {UITweenerPreset::Position({.y = 70}, 1.1f),
                                               UITweenerPreset::Fade(0, 1.1f, Ease::InCubic)};
    item->uiTweenPreset->outTween.uiTweeners = {UITweenerPreset::Position({.y = 0}, 0), UITweenerPreset::Fade(1, 0)};
    return item;
}

// Builds the panel under the map, with stars, a progress bar and a thin decay bar. It hands each
// part to the group, which has to drive them, as nothing here changes them later.
void AddWantedDisplay(CommonGamePlayGroup& group, Kit::Box layer) {
    const auto plate = layer.Well().Named("Wanted").Width(Hud::MapLength).Spacing(Kit::Space::Tight);
    plate.Pinned(Anchor::TopStart, {Hud::Edge, Hud::UnderMapTop});
    AddStars(group, plate.Row(0).Centred());
    group.progressBarFillImage = plate.ProgressBar(Palette::Drifter);

    const Kit::Box decay = plate.Child("Decay").Height(8);
    group.decalFillImage = Hud::Shape(decay.Overlay(), Palette::Good);
    // Lies exactly over the plain bar and starts hidden. Its gradient is the same green up to 0.3
    // and from 0.7 on, with a white band peaking at 0.5, so swapping the two bars changes nothing
    // but the band.
    group.decalFillWithShine = Hud::Shape(decay.Overlay().Hidden(), Colors::White);
    group.decalFillWithShine->SetGradient({{{0.3f, Palette::Good}, {0.5f, Colors::White}, {0.7f, Palette::Good}}});
    for (const Ref<Image>& bar : {group.decalFillImage, group.decalFillWithShine}) bar->SetFillAmount(0);

    // All the figures share this one anchor, so several of them can be in flight at once from the
    // same spot.
    const Kit::Box points = plate.Child("Points").Pinned(Anchor::End, {-70, 0});
    for (int index = 0; index < WantedPointItems; ++index)
        group.wantedPointAnimationItems.push_back(AddWantedPoints(points));

    // The panel's own fade, apart from the tweens of the figures inside it. Setting the out state
    // here makes the panel start transparent, so it stays unseen until the in tween is played.
    const Ref<UITweenPreset> preset = group.starIndicatorTweenPreset = plate.Add<UITweenPreset>();
    preset->inTween.uiTweeners = {UITweenerPreset::Fade(1, 0.3f)};
    preset->outTween.uiTweeners = {UITweenerPreset::Fade(0, 0.3f)};
    preset->SetStateOut();
}

void AddMiniMap(GamePlayView& view, CommonGamePlayGroup& group, Kit::Box layer) {
    const Kit::Box frame = layer.Child("MiniMapFrame").Sized(Hud::MapLength, Hud::MapLength);
    // The view gets the whole frame, so switching the map off in the settings also takes away the
    // ring and the touch area. The wanted panel hangs on the layer instead and keeps its place.
    view.miniMap = frame.Pinned(Anchor::TopStart, Vector2(Hud::Edge));
    AddRoundMap(frame);
    // The negative padding makes the ring's box 8 larger than the map on every side, so it runs
    // round the edge instead of covering the map.
    group.wantedMiniMapEffectImage = Hud::Ring(frame.Overlay(Padding::All(-8)).Hidden(), Colors::White, 12);
    const auto map = frame.TouchArea({&group, &CommonGamePlayGroup::OnMiniMap}).Named("MiniMap");
    map.Add<ButtonShortcut>(Key::M, PadButton::Select);
    LockDuringLessons(map.Object(), LessonControl::Leaves, false);
}

// Builds what is shared by driving and walking: map, wanted panel and the buttons for door, camera
// and pause. It also fills the view's map and icon references, so the view is incomplete until
// this has run.
Ref<CommonGamePlayGroup> AddCommonGroup(Kit::Box hud, GamePlayView& view) {
    const Kit::Box layer = Hud::Layer(hud, "CommonGroup");
    CommonGamePlayGroup& group = *layer.Add<CommonGamePlayGroup>();
    group.gamePlayView = &view;
    AddMiniMap(view, group, layer);
    AddWantedDisplay(group, layer);

    const Kit::Box buttons = layer.Row().Pinned(Anchor::TopEnd, Vector2(Hud::Edge));
    // The door button has no click handler. It works as an on-screen control for the character's
    // action button, so getting in and out takes the same path as other character input.
    const auto door = Hud::RoundButton(buttons, "EnterExit", {}, {});
    door.Add<OnScreenCustomButton>()->actionName = CharacterButton::Action;
    group.enterAndExitButton = door;
    LockDuringLessons(door.Object(), LessonControl::Door);
    AddTutorialHighlight(door.Object(), {"HighlightEnterExitButton"});
    // Both icons sit in the same button and only one should show. The state set here is just a
    // start; GamePlayView::ManageEnterExitIcons sets both from the driving state.
    view.carInIcon = door.Icon("directions_walk", Kit::Size::Medium);
    view.carOutIcon = door.Icon("directions_car", Kit::Size::Medium).Hidden();
    Hud::RoundButton(buttons, "Camera", "videocam", {}).Add<UiButtonClickEventEmmiter>(Events::ChangeGameplayCameraUI);
    const auto pause = Hud::RoundButton(buttons, "Pause", "pause", {&group, &CommonGamePlayGroup::OnPauseGame});
    pause.Add<ButtonShortcut>(Key::Escape, PadButton::Start);
    group.pauseButton = pause.Object().GetComponent<Button>();
    LockDuringLessons(pause.Object());
    return &group;
}

}  // namespace

// Adds the groups under one layer and stores them in the view. GamePlayView uses these references
// without testing them, the character and career groups as early as OnViewCreate, so every one
// must be set before the view is created.
void BuildGamePlayView(GamePlayView& view, Kit::Screen screen) {
    const Kit::Box hud = Hud::Layer(screen, "Hud").Unmirrored();
    AddNavigationArrow(hud);
    view.xpProgress = AddXpProgress(hud);
    view.gamePlayCarItemGroup = AddCarGroup(hud, view);
    view.gamePlayCharacterItemGroup = AddCharacterGroup(hud, view);
    view.commonGamePlayGroup = AddCommonGroup(hud, view);
    view.gamePlayCareerGroup = AddCareerGroup(hud, view);
    AddDriftPopup(hud);
}

}  // namespace NORV::Velkor
