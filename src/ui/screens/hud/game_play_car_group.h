/*
 * Declares the component behind the driving HUD. Its public references are filled from outside,
 * and its handlers use most of them without a null check, so they have to be set before it is
 * enabled.
 */
#pragma once

#include "platform/scene/component.h"

namespace NORV {
class Graphic;
class Text;
class TweenAnimation;
}  // namespace NORV

namespace NORV::Velkor {

class CarLightController;
class CarProperties;
class GamePlayView;
class PoliceSiren;

/// The HUD while the player drives: lights, police gear, repair, reset and the nitro count.
class GamePlayCarGroup final : public Component {
public:
    /// The buttons that phones and tablets each have in their own size.
    struct Clusters {
        Ref<SceneObject> leftItems, rightItems;
        Ref<SceneObject> selectedParkingLight, selectedLeftIndicator, selectedRightIndicator, selectedFullLight;
        Ref<TweenAnimation> carRepairButtonScaleAnimation, carRepairButtonColorAnimation;
        Ref<Graphic> carRepairImage;
    };

    static bool IsTablet(Vector2 screenPixels, float dpi);

    Ref<GamePlayView> gamePlayView;
    Clusters phone, tablet;
    std::vector<Ref<SceneObject>> carResetButtons, droneBtns, policeButtons;
    Ref<Text> numberOfBoostsText;
    Ref<SceneObject> gamePlayControls;

    void OnLeftIndication() { ToggleIndicator(true); }
    void OnRightIndication() { ToggleIndicator(false); }
    void OnParkingLight();
    void OnFullLight();
    void TogglePoliceFlasher();
    void TogglePoliceSiren();
    void PlayPoliceHorn();
    void StopPoliceHorn();
    void OnRepair();
    void OnCarReset();

    bool IsRepairButtonAnimationPlaying() const { return m_IsRepairButtonAnimationPlaying; }

private:
    void OnCreate() override;
    void OnEnable() override;
    // The horn sounds while its button is held; hiding the HUD in mid-press could lose the release
    // that ends it.
    void OnDisable() override { StopPoliceHorn(); }
    void OnFrame() override;

    void FindCar();
    void OnCarDamage();
    void OnChallengeStart();
    void ShowNitroCount(int count);
    void ToggleIndicator(bool isLeft);
    // Follows the choice made at the last enable; the phone's until then.
    const Clusters& InUse() const { return m_IsTablet ? tablet : phone; }
    Ref<CarLightController> Lights() const;
    Ref<PoliceSiren> Siren() const;

    // Empty until FindCar finds the player's car.
    Ref<CarProperties> m_CarProperties;
    // Seconds in a row below the slow speed.
    float m_SecondsSlow = 0;
    bool m_IsTablet = false;
    // Kept while the HUD is disabled, so that OnEnable can resume the animation. Only OnRepair
    // clears it.
    bool m_IsRepairButtonAnimationPlaying = false;
};

}  // namespace NORV::Velkor
