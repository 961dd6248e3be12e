/*
 * Builds the templates of the two HUD markers, the speed camera's and the challenge target's. Each
 * builder adds the marker's component to the root box, then creates the pieces and stores them in
 * the component's fields, which its per-frame code uses. A piece that is renamed or moved must
 * still reach its field.
 */
#include "ui/screens/hud/markers/marker_layouts.h"

#include "platform/canvas/canvas.h"
#include "ui/screens/hud/hud_parts.h"
#include "ui/screens/hud/markers/challenge_target_ui_item.h"
#include "ui/screens/hud/markers/speed_camera_ui_item.h"

namespace NORV::Velkor {
namespace {

// Shared by both markers, which keeps their dials the same size.
constexpr float MarkerLength = 104;
constexpr float RingWidth = 8;

void BuildSpeedCameraMarker(Kit::Box marker) {
    SpeedCameraUiItem& item = *marker.Add<SpeedCameraUiItem>();
    marker.Rectangle().Pin({0.5f, 0.5f});
    // It stands on the camera's foot, and comes up to full size by the time a car is parked beside it.
    marker.Rectangle().SetPivot({0.5f, 0});
    marker.Centred().Spacing(Kit::Space::Tight);
    item.canvasGroup = marker;
    // Stays invisible until the item's first late frame with a camera has placed it and chosen its
    // alpha.
    item.canvasGroup->SetAlpha(0);
    item.rectTransform = marker;
    // These replace the component's defaults of 4 and 10. The item squares them once, on its first
    // placed frame, so a later change has no effect.
    item.fullAlphaDistance = 14;
    item.maxDistance = 40;

    const Kit::Box dial = marker.Column(0).Named("Dial").Sized(MarkerLength, MarkerLength).Centred();
    // Reaches 10 beyond the dial on each side, 124 across in all, and starts clear because the
    // item tints it with the health's colour.
    item.healthAnimationImage = Hud::Shape(dial.Overlay(Padding::All(-10)).Named("Glow"), Colors::Clear);
    const auto plate = Hud::Shape(dial.Overlay().Named("Plate"), Hud::GlassColor);
    plate->SetBorder(2.5f, Hud::RimColor);
    item.healthFillImage = Hud::Ring(dial.Overlay(Padding::All(4)).Named("HealthRing"), Colors::Green, RingWidth);
    item.cameraIcon = &Hud::Symbol(dial, "photo_camera", 44).Named("CameraIcon").Object();
    // Both icons share the dial; SeCameraItem shows one and hides the other, by whether the health
    // is 0.
    item.cameraBrokenIcon =
        &Hud::Symbol(dial, "no_photography", 44).Tinted(Kit::Palette::Bad).Named("BrokenIcon").Hidden().Object();
    item.cameraHealth = Hud::Figure(marker, 30).Shadowed().Named("CameraHealth");
}

void BuildChallengeTargetMarker(Kit::Box marker) {
    ChallengeTargetUiItem& item = *marker.Add<ChallengeTargetUiItem>();
    marker.Rectangle().Pin({0.5f, 0.5f});
    marker.Centred().Spacing(Kit::Space::Tight);
    // The whole marker moves, so the distance pill travels with the dial.
    item.targetRect = marker;
    const Kit::Box dial = marker.Column(0).Named("Pointer").Sized(MarkerLength, MarkerLength).Centred();
    item.directionalRect = dial;
    const auto plate = Hud::Shape(dial.Overlay().Named("Plate"), Hud::GlassColor);
    plate->SetBorder(3, Kit::Palette::Accent);
    Hud::Symbol(dial, "flag", 48).Tinted(Kit::Palette::Accent);
    const auto pill = marker.Pill().Named("Distance").Pad(Kit::Space::Normal, Kit::Space::Tight);
    item.distanceText = Hud::Figure(pill, 30).Named("TargetDistance");
}

}  // namespace

Kit::Box AddChallengeTargetMarkerTemplate(Kit::Box layer) {
    return layer.Template("ChallengeTargetUIItem", BuildChallengeTargetMarker);
}

Kit::Box AddSpeedCameraMarkerTemplate(Kit::Box layer) {
    return layer.Template("SpeedCameraUIItem", BuildSpeedCameraMarker);
}

}  // namespace NORV::Velkor
