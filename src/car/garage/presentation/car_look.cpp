/*
 * Answers each question about a car's look from one of two sources, chosen once in the
 * constructor: the local data while m_Published is null, the owner's published properties
 * otherwise. The object holds only a reference and a pointer, so both sources must outlive it.
 */
#include "car/garage/presentation/car_look.h"

#include "car/car_properties.h"
#include "online/data/user_custom_properties.h"

namespace NORV::Velkor {

CarLook::CarLook(const CarProperties& car) : m_Configuration(*car.carConfiguration) {
    // An owner without published properties gets this shared empty set, because a null m_Published
    // already means the player's own car. Being static, it outlives every CarLook that points to
    // it.
    static const UserCustomProperties NothingPublished;
    if (!car.IsMine())
        m_Published =
            car.Settings().userCustomProperties ? car.Settings().userCustomProperties.get() : &NothingPublished;
}

CarPaintPreset CarLook::BodyPaint() const {
    return m_Published ? m_Published->bodyPaint.value_or(CarPaintPreset{}) : m_Configuration.bodyPaint;
}

WindShieldPaintData CarLook::WindShieldPaint() const {
    if (!m_Published) return m_Configuration.windShieldPaint;
    return m_Published->windShieldPaint.value_or(WindShieldPaintData{Constant::FactoryWindshieldColor});
}

const FittedParts& CarLook::Parts() const {
    return m_Published ? m_Published->selectedVisualPartItems : m_Configuration.selectedVisualPartItems;
}

CarTireSettings CarLook::Tires() const {
    if (!m_Published) return m_Configuration.customizedTireSettings;
    // Published sizes, or the defaults in their place, pass through the car's limits; the player's
    // own are used as stored.
    return m_Configuration.WithinRange(
        m_Published->customizedCarTireSettings.value_or(m_Configuration.defaultTireSettings));
}

CarTuneSettings CarLook::Tune() const {
    if (!m_Published) return m_Configuration.customizedTuneSettings;
    return m_Configuration.WithinRange(
        m_Published->customizedCarTuneSettings.value_or(m_Configuration.defaultTuneSettings));
}

CarPlatePtr CarLook::Plate() const {
    return m_Published ? m_Published->licensePlateInfo : m_Configuration.licensePlateInfo;
}

bool CarLook::IsSecretPolice() const {
    return m_Published ? m_Published->secretPoliceEnabled : m_Configuration.secretPoliceEnable;
}

bool CarLook::IsEngineHidden() const {
    // The player's own choice is kept with the engines, not in the car's configuration.
    return m_Published ? m_Published->hideVxEngine != 0 : Asset<UserCarEnginesData>()->Value().hideVxEngine;
}

std::optional<int> CarLook::EngineLevel() const {
    if (m_Published) return m_Published->engineLevel;
    const CarEnginePtr engine = Asset<UserCarEnginesData>()->Value().CurrentEngine(m_Configuration.carSegment);
    return engine ? std::optional(engine->engineLevel) : std::nullopt;
}

}  // namespace NORV::Velkor
