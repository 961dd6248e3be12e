/*
 * Builds the HUD layer for a player on foot and stores its parts in the `GamePlayCharacterGroup`
 * that works them. Movement, jump, crouch and sprint feed the input system through on-screen
 * control components, while the other buttons call the group's methods. Parts are added from back
 * to front: the look areas come before the controls that must lie over them. Several buttons share
 * one place and start hidden, so the group must show them in turn.
 */
#include "platform/character/character_input.h"
#include "ui/framework/widgets/button_emitters.h"
#include "ui/screens/hud/controls/character_controls.h"
#include "ui/screens/hud/game_play_character_group.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/tutorial/tutorial_lesson_lock.h"

namespace NORV::Velkor {
namespace {

using Kit::Anchor;
using Group = GamePlayCharacterGroup;
namespace Palette = Kit::Palette;

constexpr int EmoteSlots = 8;
constexpr float MainLength = 168;
constexpr float SideLength = 124;
/// Half the side of the square about the stick in which a press brings the stick to the thumb.
constexpr float StickReach = 220;
/// Round the main button, in the bottom right corner.
constexpr Vector2 MainPlace{Hud::Edge, Hud::Edge};
// The main button's inner edge plus a gap, at the same height as the main button.
constexpr Vector2 BesideMain{Hud::Edge + MainLength + Kit::Space::Roomy, Hud::Edge};
// Reuses the sideways distance as a height, so the buttons beside and above the main one stand
// equally far from the corner.
constexpr Vector2 AboveMain{Hud::Edge, BesideMain.x};
// Diagonally across from the corner, drawn in by 16 and 24 because a round main button leaves room
// there.
constexpr Vector2 AcrossFromMain{BesideMain.x - 16, BesideMain.x - 24};

// The shape is invisible but must be a raycast target, or drags on the empty screen would not
// reach it.
Kit::Box AddDragArea(Kit::Box parent, std::string name) {
    const auto area = Hud::Shape(Hud::Layer(parent, std::move(name)), Colors::Clear);
    area->SetRaycastTarget(true);
    return area;
}

Ref<CharacterOnScreenStick> AddStick(Kit::Box parent) {
    const Kit::Box base = Hud::StickBase(parent, "Stick");
    const Kit::Box knob = Hud::StickKnob(base);
    // The negative offset lifts the target by its own length plus a gap, so it stands wholly above
    // the stick's base.
    const Kit::Box target =
        Hud::Glass(base, "AutoRun", Vector2(SideLength)).Pinned(Anchor::Top, {0, -SideLength - Kit::Space::Roomy});
    Hud::Highlight(target).Object().SetActive(true);
    Hud::Symbol(target, "keyboard_double_arrow_up", 72);

    const Ref<CharacterOnScreenStick> stick = base.Add<CharacterOnScreenStick>();
    stick->controlPath = "<Gamepad>/leftStick";
    // The thumb seldom lands on the middle: the stick comes to it.
    stick->behaviour = CharacterOnScreenStick::Behaviour::ExactPositionWithDynamicOrigin;
    stick->SetDynamicOriginRange(StickReach);
    stick->movementRange = 96;
    stick->joystickHandleRect = knob;
    // The lock sits on the knob and moves with it. Like the auto-run target, it starts hidden and
    // is handed to the stick.
    stick->joyStickLock = knob.Icon("lock", Kit::Size::Medium).Named("AutoRunLock").Tinted(Palette::Ink).Hidden();
    stick->runConstantlyRect = target.Hidden();
    return stick;
}

// The button gets an empty callback: a press goes out under the action's name through
// `OnScreenCustomButton`, so `action` must be a name that the character input knows.
Kit::Box AddActionButton(Kit::Box parent, const char* action, Kit::IconName icon, float length, Vector2 place) {
    const auto button = Hud::RoundButton(parent, action, icon, {}, length).Pinned(Anchor::BottomEnd, place);
    button.Add<OnScreenCustomButton>()->actionName = action;
    return button;
}

void AddWalkingControls(Group& group, Kit::Box controls) {
    group.characterControls = controls;
    // Added before the stick and the buttons, which therefore lie over it and get their own
    // presses; the rest of the layer turns the camera.
    group.characterCameraDragInput = AddDragArea(controls, "LookArea").Add<UIDragInput>();
    group.characterOnScreenStick = AddStick(controls);
    group.jumpButton = AddActionButton(controls, CharacterButton::Jump, "upgrade", MainLength, MainPlace);
    group.crouchButton =
        AddActionButton(controls, CharacterButton::Crouch, "vertical_align_bottom", SideLength, BesideMain);
    const auto sprint =
        Hud::RoundButton(controls, "Sprint", "directions_run", {}, SideLength).Pinned(Anchor::BottomEnd, AboveMain);
    // Sprint acts as a press of the gamepad's left stick and not as a named action, hence the
    // different component.
    sprint.Add<NorvOnScreenButton>()->controlPath = "<Gamepad>/leftStickPress";
}

void AddRecallButtons(Group& group, Kit::Box controls) {
    // Starts one button's height and a gap below the top margin, which leaves the corner itself
    // free for another button.
    const Kit::Box row =
        controls.Row().Pinned(Anchor::TopEnd, {Hud::Edge, Hud::Edge + Hud::ButtonLength + Kit::Space::Normal});
    group.droneButton = Hud::RoundButton(row, "Drone", "flight", {&group, &Group::OnDroneControlView});
    const auto recall = Hud::RoundButton(row, "Recall", "car_rental", {&group, &Group::OnRecallCar});
    LockDuringLessons(*group.droneButton);
    LockDuringLessons(recall.Object());
    group.recallCarButton = recall;
    group.recallCooldownImage = Hud::Ring(recall.Overlay(), Palette::Accent, 6);

    // Placing and cancelling take the places of jump and crouch. They are added later, so they
    // cover those buttons once shown.
    const auto place = Hud::RoundButton(controls, "PlaceCar", "check", {&group, &Group::OnPlaceCar}, MainLength);
    Hud::Highlight(place, Palette::Good).Object().SetActive(true);
    group.placeRecallCarButton = place.Pinned(Anchor::BottomEnd, MainPlace).Hidden();
    const auto cancel =
        Hud::RoundButton(controls, "CancelRecall", "close", {&group, &Group::OnCancelRecall}, SideLength);
    group.cancelRecallCarButton = cancel.Pinned(Anchor::BottomEnd, BesideMain).Hidden();
}

/// A row of small cards beside the crouch button, so that even on the narrowest screen the panel ends before the
/// voice buttons in the middle of the bottom edge.
void AddEmotePanel(Group& group, Kit::Box layer) {
    // The group holds the whole layer and not just the card, so showing or hiding it takes in
    // everything inside.
    const Kit::Box overlay = Hud::Layer(layer, "EmotePanel").Hidden();
    group.emotePanel = overlay;
    const auto panel = overlay.Panel()
                           .Pad(Kit::Space::Roomy)
                           .Pinned(Anchor::BottomEnd, {BesideMain.x + SideLength + Kit::Space::Wide, Hud::Edge});
    panel.Rectangle().SetFlow(Flow::Language);
    panel.Section("Hud Emotes");
    // Eight slots at four to a line give two lines.
    const Kit::Box grid = panel.Grid(EmoteSlots / 2, Kit::Space::Tight);
    for (int slot = 0; slot < EmoteSlots; ++slot) {
        // `slot` is captured by value, as each card must keep its own number; by reference, all
        // would share the loop's variable. The group is captured by reference and has to outlive
        // the cards, which sit under its own layer. Names count from 1, so slot 0 is "Emote1".
        const auto card = grid.CardButton({&group, [&group, slot] { group.OnEmotePlay(slot); }});
        card.Named("Emote" + std::to_string(slot + 1)).Pad(Kit::Space::Tight).Centred();
        // Pushed in slot order, so that an index in `emoteSlots` matches the number passed to
        // `OnEmotePlay`.
        group.emoteSlots.push_back({card, card.Picture(Kit::Size::Small)});
    }
}

}  // namespace

Ref<GamePlayCharacterGroup> AddCharacterGroup(Kit::Box hud, GamePlayView& view) {
    const Kit::Box layer = Hud::Layer(hud, "CharacterGroup");
    Group& group = *layer.Add<Group>();
    group.gamePlayView = &view;
    // Uncovered only while the walking controls are hidden, in the passenger's seat.
    const Kit::Box lookArea = AddDragArea(layer, "PassengerLookArea");
    // This area drives the right stick's control path, unlike the look area among the walking
    // controls, which has a `UIDragInput`.
    lookArea.Add<CharacterCameraHandler>()->controlPath = "<Gamepad>/rightStick";
    lookArea.Add<CameraTouchToggleHelper>();

    const Kit::Box controls = Hud::Layer(layer, "CharacterControls");
    AddWalkingControls(group, controls);
    AddRecallButtons(group, controls);
    // Pose and emotes hang on the layer and not on `controls`, so they do not vanish with the
    // walking controls. Pose shares the main place with jump and starts hidden.
    const auto pose =
        Hud::RoundButton(layer, "Pose", "airline_seat_recline_extra", {&group, &Group::OnPlayerHangout}, MainLength);
    group.hangOutButton = pose.Pinned(Anchor::BottomEnd, MainPlace).Hidden();
    group.playEmoteButton = Hud::RoundButton(layer, "Emotes", "emoji_people", {&group, &Group::OnOpenEmotePanel})
                                .Pinned(Anchor::BottomEnd, AcrossFromMain);
    AddEmotePanel(group, layer);
    return &group;
}

}  // namespace NORV::Velkor
