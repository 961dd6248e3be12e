/*
 * Declares the component behind the HUD's on-foot group. The layout code adds it and GamePlayView
 * holds it, switching its object on whenever the player is not driving, which includes riding as a
 * passenger. The public references are parts of the screen, the public methods answer buttons and
 * other groups, and the private half keeps the emote, area and recall state between those calls.
 */
#pragma once

#include "camera_character/data/character_events.h"
#include "camera_character/data/emote_configuration.h"
#include "core/data/scriptable_timer.h"
#include "platform/render/render_types.h"
#include "platform/scene/catalogue.h"

namespace NORV {
class Button;
class Image;
}  // namespace NORV

namespace NORV::Velkor {

class CharacterOnScreenStick;
class Emote;
class GamePlayView;
class UIDragInput;

/// The HUD while the player walks or rides along: the stick, emotes, the passenger's poses and the car recall.
class GamePlayCharacterGroup final : public Component {
public:
    // Keeps the picture's reference and its load handle beside the icon they belong to.
    // ShowEmotePreview takes a slot by mutable reference, so this state stays with the slot from
    // one preview to the next.
    struct EmoteSlot {
        Ref<SceneObject> item;
        Ref<Image> icon;
        AssetReference shown;
        AssetHandle<Sprite> load;
    };

    Ref<GamePlayView> gamePlayView;
    Ref<SceneObject> emotePanel;
    std::vector<EmoteSlot> emoteSlots;
    Ref<Button> playEmoteButton;
    Ref<SceneObject> jumpButton, crouchButton, hangOutButton, characterControls;
    Ref<UIDragInput> characterCameraDragInput;
    Ref<CharacterOnScreenStick> characterOnScreenStick;
    Ref<SceneObject> droneButton, cancelRecallCarButton, placeRecallCarButton;
    Ref<Button> recallCarButton;
    Ref<Image> recallCooldownImage;

    void OnOpenEmotePanel();
    void OnEmotePlay(int slot);
    void OnPlayerHangout();
    void OnRecallCar();
    void OnPlaceCar();
    void OnCancelRecall();
    void OnDroneControlView();
    // GamePlayView calls this with true for a passenger, and only after it has switched this group
    // on.
    void ManageHangoutControls(bool isInHangout);
    void SetPlayerArrestedUI(bool isArrested);
    void StopAutoRun();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;

    void ApplyCharacterSettings();
    void ListenToCharacter();
    void OnInsideArea(bool isInside);
    // GamePlayView answers a hangout change one frame later, so do not count on its choice of
    // group having been made yet.
    void OnHangoutStatusChanged(const CharacterHangoutStatusChangedEventArgs& status);

    EmoteCategory CurrentEmoteCategory() const;
    void ShowEmotePreview(EmoteSlot& slot, const AssetReference& preview);

    void ShowRecallUnderWay(bool isUnderWay);
    void StartRecallCooldown();
    void OnRecallTimerComplete();
    Routine ShowRecallCooldown(float secondsLeft);
    void AllowRecall();

    Asset<ScriptableTimerManager> m_Timers;
    RoutineHandle m_RecallGauge;
    std::vector<EmoteConfiguration> m_CurrentEmotes;
    Ref<Emote> m_VehicleEmote;
    bool m_IsInsideArea = false;
    // Starts false together with the flag above, so a new group counts as outside the area with no
    // listener in place.
    bool m_IsInsideAreaListenerSet = false;
};

}  // namespace NORV::Velkor
