/*
 * Gives the tyre and tune settings their JSON form and tells which tuning types differ between two
 * sets of them. Both comparisons hand a table of fields and types to one shared helper.
 */
#include "car/garage/data/car_tuning.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

// The types come back in the order of the table, not of the enum. Two tunes that differ in camber
// and brake torque give Braking, then CarCamber, and equal ones give an empty list.
template <class Settings>
std::vector<CarTuningType> Mismatches(const Settings& a, const Settings& b,
                                      std::initializer_list<std::pair<float Settings::*, CarTuningType>> fields) {
    std::vector<CarTuningType> types;
    for (const auto& [field, type] : fields) {
        // The comparison is exact, with no tolerance, so even a tiny rounding difference counts as
        // a mismatch.
        if (a.*field != b.*field) types.push_back(type);
    }
    return types;
}

}  // namespace

// The short names are what saved data contains, so changing one would leave older values unread.
// Here "tW" is the tyre's width while in CarTuneSettings it is the track width, so the two records
// cannot share one JSON object.
DEFINE_JSON(CarTireSettings, (), (tireOuterDiameter, rimDiameter, tireWidth),
            .Rename(&R::tireOuterDiameter, "tOD").Rename(&R::rimDiameter, "rD").Rename(&R::tireWidth, "tW"));
DEFINE_JSON(CarTuneSettings, (),
            (carWeight, brakeTorque, springStiffness, trackWidth, camber, frontSuspensionDistance,
             rearSuspensionDistance),
            .Rename(&R::carWeight, "cW")
                .Rename(&R::brakeTorque, "bT")
                .Rename(&R::springStiffness, "sS")
                .Rename(&R::trackWidth, "tW")
                .Rename(&R::camber, "c")
                .Rename(&R::frontSuspensionDistance, "fSD")
                .Rename(&R::rearSuspensionDistance, "rSD"));

std::vector<CarTuningType> CarTireSettings::GetMismatchedProperties(const CarTireSettings& other) const {
    using enum CarTuningType;
    // Roundness and side inflation are not compared; settings that differ only in those count as
    // equal. The tyre's width is reported as RimWidth and its outer diameter as TireProfile.
    return Mismatches(*this, other,
                      {{&CarTireSettings::tireOuterDiameter, TireProfile},
                       {&CarTireSettings::rimDiameter, RimDiameter},
                       {&CarTireSettings::tireWidth, RimWidth}});
}

std::vector<CarTuningType> CarTuneSettings::GetMismatchedProperties(const CarTuneSettings& other) const {
    using enum CarTuningType;
    return Mismatches(*this, other,
                      {{&CarTuneSettings::carWeight, CurbWeight},
                       {&CarTuneSettings::brakeTorque, Braking},
                       {&CarTuneSettings::springStiffness, SpringStiffness},
                       {&CarTuneSettings::trackWidth, TrackWidth},
                       {&CarTuneSettings::camber, CarCamber},
                       {&CarTuneSettings::frontSuspensionDistance, FrontSuspensionHeight},
                       {&CarTuneSettings::rearSuspensionDistance, RearSuspensionHeight}});
}

}  // namespace NORV::Velkor
