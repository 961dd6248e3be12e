/*
 * Draws a speed camera's health and places its marker over the camera in each late frame, fading
 * and scaling it by distance. SeCameraItem binds the marker to one camera object and redraws the
 * ring, number and icons from its record; until then the per-frame code does nothing. A repair
 * runs as a routine that animates the same ring and colours, and calls back when it is done.
 */
#include "ui/screens/hud/markers/speed_camera_ui_item.h"

#include "gameplay/career/data/career_data.h"
#include "gameplay/speed_cameras/speed_game_play_camera_item.h"
#include "platform/base/log.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/render/camera.h"
#include "platform/scene/time.h"

namespace NORV::Velkor {
namespace {

constexpr Color Yellow{1, 235 / 255.f, 4 / 255.f, 1};
constexpr float GlowAlpha = 0.2f;
/// Keeps the marker near its far look until it is very close.
constexpr float ClosenessPower = 29;

}  // namespace

// Two straight blends that meet at yellow. Health 25 gives u = 0.5 and half of yellow's green, an
// orange; health 75 gives red 0.5 and green 245/255; at 100 green reaches 255/255 while red and
// blue are 0.
Color SpeedCameraHealthColor(float health) {
    const float t = Clamp01(health / 100);
    if (t < 0.5f) {
        const float u = 2 * t;
        return {1, Yellow.g * u, Yellow.b * u, 1};
    }
    const float u = 2 * (t - 0.5f);
    return {1 - u, Yellow.g + 20 / 255.f * u, Yellow.b * (1 - u), 1};
}

// Both differences are negative between the bounds, so the quotient runs from 0 at the far bound
// to 1 at the near one. With bounds of 14 and 40, a distance of 20 gives 1200/1404 = 0.85, which
// the power turns into about 0.01, while 15 gives about 0.55.
float SpeedCameraMarkerCloseness(float squaredDistance, float fullAlphaSqrDist, float maxSqrDist) {
    const float span = fullAlphaSqrDist - maxSqrDist;
    // Equal bounds would divide by zero, and count as far away.
    const float t = span == 0 ? 0 : Clamp01((squaredDistance - maxSqrDist) / span);
    return Clamp01(std::pow(t, ClosenessPower));
}

void SpeedCameraUiItem::OnCreate() {
    m_GamePlayCamera = Camera::Main();
}

void SpeedCameraUiItem::OnDestroy() {
    // The camera object can outlive the marker, and would otherwise go on calling it.
    if (m_SpeedGamePlayCameraItem) m_SpeedGamePlayCameraItem->OnDisableCamera.RemoveAll(this);
}

void SpeedCameraUiItem::SeCameraItem(Velkor::SpeedGamePlayCameraItem& item) {
    healthAnimationImage->Object().SetActive(false);
    // Binds and subscribes once only; on later calls the argument is ignored and the health comes
    // from the object already held.
    if (!m_SpeedGamePlayCameraItem) {
        m_SpeedGamePlayCameraItem = &item;
        item.OnDisableCamera.Add(this, &SpeedCameraUiItem::OnCameraDisabled);
    }
    const uint8_t health = m_SpeedGamePlayCameraItem->CameraHealthData().health;
    // The float divisor matters: whole-number division would leave the ring empty for any health
    // below 100.
    healthFillImage->SetFillAmount(health / 100.f);
    cameraHealth->SetText(std::to_string(health));
    SetHealthColor(health);
    cameraIcon->SetActive(health != 0);
    cameraBrokenIcon->SetActive(health == 0);
    healthAnimationImage->Object().SetActive(true);
}

void SpeedCameraUiItem::SetHealthColor(float health) {
    const Color color = SpeedCameraHealthColor(health);
    healthFillImage->SetColor(color.WithAlpha(1));
    healthAnimationImage->SetColor(color.WithAlpha(GlowAlpha));
}

// Hides the marker but keeps the camera and the subscription, so the same pair can be used again.
void SpeedCameraUiItem::OnCameraDisabled() {
    Log::Info("Camera Disabled, hiding UI");
    Object().SetActive(false);
}

void SpeedCameraUiItem::OnLateFrame() {
    if (!m_SpeedGamePlayCameraItem) return;
    if (!m_GamePlayCamera) m_GamePlayCamera = Camera::Main();
    if (!m_GamePlayCamera) return;
    if (!m_HasSquares) {
        m_FullAlphaSqrDist = fullAlphaDistance * fullAlphaDistance;
        m_MaxSqrDist = maxDistance * maxDistance;
        m_HasSquares = true;
    }
    const Vector3 camera = m_SpeedGamePlayCameraItem->Object().Position();
    m_ScreenPos = m_GamePlayCamera->WorldToScreenPoint(camera);
    // A point behind the camera still yields screen coordinates, so the marker is made clear
    // before they are used.
    if (m_ScreenPos.z < 0) return canvasGroup->SetAlpha(0);
    rectTransform->SetWorldPosition(Vector3(m_ScreenPos.x, m_ScreenPos.y, 0));

    const float q = SquaredLength(m_GamePlayCamera->Object().Position() - camera);
    // Outside the two bounds the power is not needed. Far away the marker stays at its smallest
    // scale and alpha, which are above 0 by default, rather than vanishing.
    if (q <= m_FullAlphaSqrDist || q >= m_MaxSqrDist) {
        const bool isClose = q <= m_FullAlphaSqrDist;
        canvasGroup->SetAlpha(isClose ? maxAlpha : minAlpha);
        rectTransform->Object().SetLocalScale(Vector3(isClose ? maxScale : minScale));
        return;
    }
    const float t = SpeedCameraMarkerCloseness(q, m_FullAlphaSqrDist, m_MaxSqrDist);
    canvasGroup->SetAlpha(minAlpha + (maxAlpha - minAlpha) * t);
    const float scale = minScale + (maxScale - minScale) * t;
    rectTransform->Object().SetLocalScale({scale, scale, 1});
}

// A cancel drops the callback without calling it and leaves the ring empty and red until the next
// redraw; the number is not touched.
void SpeedCameraUiItem::StartCameraHealHealth(bool isCancel, Action<> onComplete) {
    if (isCancel) {
        m_Heal.Stop();
        m_Heal = {};
        m_CompleteActionResponse = {};
        healthFillImage->SetFillAmount(0);
        SetHealthColor(0);
        return;
    }
    m_CompleteActionResponse = std::move(onComplete);
    if (!m_Heal.IsRunning()) m_Heal = StartRoutine(Heal());
}

Routine SpeedCameraUiItem::Heal() {
    const float duration = float(Asset<CareerData>()->Value().gameCareerConfig.policeCareer.healDurationCamera);
    float elapsed = 0;
    while (elapsed < duration) {
        co_await NextFrame();
        elapsed += Time::Delta();
        const float value = 100 * Clamp01(duration > 0 ? elapsed / duration : 1);
        healthFillImage->SetFillAmount(value / 100);
        // Whole steps of health, so the colour matches the one that SeCameraItem would show for
        // that number.
        SetHealthColor(std::floor(value));
    }
    healthFillImage->SetFillAmount(1);
    // The handle is cleared and the callback moved out before the call, so a callback that starts
    // another repair finds none running and its own callback is not wiped.
    m_Heal = {};
    if (Action<> complete = std::exchange(m_CompleteActionResponse, {})) complete();
}

}  // namespace NORV::Velkor
