#pragma once

/// The HUD's marker over a speed camera of online career play: a camera icon with the camera's health as a number and
/// as a ring that runs from red through yellow to green, a broken icon when the health is 0, and the repair's progress
/// while a police player mends the camera. It fades and shrinks with the distance from the main camera.
///
/// The multiplayer HUD makes one for each camera object the first time it hears of it, and hands it the object again
/// with every change. A marker keeps its first camera object, which the pool of cameras reuses for whichever camera
/// is near; it hides itself when the object goes back to the pool, and shows again with the next change.

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace NORV {
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class SpeedGamePlayCameraItem;

/// The ring's colour for a health of 0..100: red, yellow at 50, green at 100.
Color SpeedCameraHealthColor(float health);
/// The marker's closeness, 0 far away and 1 close by, for a squared distance between the two squared bounds.
float SpeedCameraMarkerCloseness(float squaredDistance, float fullAlphaSqrDist, float maxSqrDist);

class SpeedCameraUiItem final : public Component {
public:
    Ref<CanvasGroup> canvasGroup;
    Ref<RectTransform> rectTransform;
    Ref<Text> cameraHealth;
    Ref<SceneObject> cameraIcon;
    Ref<SceneObject> cameraBrokenIcon;
    Ref<Image> healthFillImage;
    Ref<Image> healthAnimationImage;
    float minScale = 0.2f;
    float maxScale = 1;
    float minAlpha = 0.2f;
    float maxAlpha = 0.7f;
    /// World units from the main camera.
    float fullAlphaDistance = 4;
    float maxDistance = 10;

    /// Takes the camera on the first call; every call redraws from its record.
    void SeCameraItem(SpeedGamePlayCameraItem& item);
    /// Starts the repair's animation, or stops it. A start while one runs only replaces the callback.
    void StartCameraHealHealth(bool isCancel, Action<> onComplete);
    Ref<SpeedGamePlayCameraItem> SpeedGamePlayCameraItem() const { return m_SpeedGamePlayCameraItem; }
    bool IsHealing() const { return m_Heal.IsRunning(); }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateFrame() override;

    void SetHealthColor(float health);
    void OnCameraDisabled();
    Routine Heal();

    Vector3 m_ScreenPos;
    Ref<Camera> m_GamePlayCamera;
    Ref<Velkor::SpeedGamePlayCameraItem> m_SpeedGamePlayCameraItem;
    Action<> m_CompleteActionResponse;
    RoutineHandle m_Heal;
    bool m_HasSquares = false;
    float m_FullAlphaSqrDist = 0;
    float m_MaxSqrDist = 0;
};

}  // namespace NORV::Velkor
