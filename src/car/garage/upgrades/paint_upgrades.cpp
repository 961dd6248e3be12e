/*
 * Brings the chosen body paint and window tint onto the car's materials. A choice is first stored
 * in the configuration, and Refresh then reads the look through CarLook and hands it to the
 * CarMaterialController. Refresh takes no colour itself, so storing must come first.
 */
#include "car/garage/upgrades/paint_upgrades.h"

#include "car/garage/data/car_events.h"
#include "car/garage/presentation/car_look.h"
#include "car/garage/presentation/car_material_controller.h"

namespace NORV::Velkor {
namespace {

/// The brightness of the paint half way to the car's outline, and at it.
constexpr float MidPaintValue = 0.6f;
constexpr float EndPaintValue = 0.15f;

}  // namespace

void BodyPaintUpgrade::OnInitialize() {
    Refresh();
    if (!Hub().IsMine()) return Hub().carDataUpdatedAction.Add(this, &BodyPaintUpgrade::Refresh);
    Asset<BodyPaintUpdatedScriptableEvent>()->AddListener(this, [this](const BodyPaintUpdatedEventArg& change) {
        // A restored paint keeps its own middle and end colours; a picked one has them derived
        // from its main colour.
        if (!change.isRestored) return OnPaintPicked(change.bodyPaintPreset);
        Configuration().bodyPaint = change.bodyPaintPreset;
        Refresh();
    });
}

void BodyPaintUpgrade::Refresh() {
    Hub().Part<CarMaterialController>()->SetMaterialColor(CarLook(Hub()).BodyPaint());
}

void BodyPaintUpgrade::OnPaintPicked(CarPaintPreset paint) {
    const Vector3 hsv = paint.mainPaintColor.ToHsv();
    paint.midPaintColor = Color::FromHsv(hsv.x, hsv.y, MidPaintValue);
    paint.endPaintColor = Color::FromHsv(hsv.x, hsv.y, EndPaintValue);
    Configuration().bodyPaint = std::move(paint);
    Refresh();
}

void WindshieldPaintUpgrade::OnInitialize() {
    Refresh();
    // Another player's car returns here and never listens to the paint screen.
    if (!Hub().IsMine()) return Hub().carDataUpdatedAction.Add(this, &WindshieldPaintUpgrade::Refresh);
    Asset<WindshieldPaintUpdatedScriptableEvent>()->AddListener(
        this, [this](const WindshieldPaintUpdatedEventArg& change) {
            Configuration().windShieldPaint = change.windShieldPaintData;
            Refresh();
        });
}

void WindshieldPaintUpgrade::Refresh() {
    Hub().Part<CarMaterialController>()->SetWindshieldColor(CarLook(Hub()).WindShieldPaint());
}

}  // namespace NORV::Velkor
