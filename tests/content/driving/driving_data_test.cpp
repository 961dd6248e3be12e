/*
 * Loads the tuning files, registered assets and backend title data behind driving and checks that
 * they agree with each other. Tables are tested for gaps, order and size, and names in one place
 * are looked up in the other that must know them, such as effects in the pools or engines among
 * the sounds. Two helpers hold the rules for ranges and for speed steps. The tests that need
 * registered effects or sounds register them first. Catalogue cars are filled in from their items
 * before their values are read.
 */
#include <gtest/gtest.h>

#include <set>

#include "backend/data/remote_settings.h"
#include "car/data/car_basics.h"
#include "car/data/car_layers.h"
#include "car/data/nitro_data.h"
#include "car/driving/car_behaviour_controller.h"
#include "car/driving/car_drift_calculation_controller.h"
#include "car/driving/default_arab_drift.h"
#include "car/garage/data/car_audio_data.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_engine.h"
#include "content/audio/game_sounds.h"
#include "content/world/car_effects.h"
#include "local_services/backend/title_content.h"
#include "platform/base/files.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_settings.h"
#include "world/pools/pool_system_manager.h"

namespace NORV::Velkor {
namespace {

using LocalServices::TitleContent;

/// Ranges that follow each other without a gap, from `first` up.
template <class Entry>
void ExpectSeamless(const std::vector<Entry>& entries, Vector2 Entry::* range, float first, const char* what) {
    ASSERT_FALSE(entries.empty()) << what;
    // Holds the end of the previous range. Ranges 0 to 10 and 10 to 25 pass, while 0 to 10 and 12
    // to 25 fail because 12 is not 10. The comparison is exact, so neighbours must give the shared
    // bound as the same number.
    float from = first;
    for (const Entry& entry : entries) {
        EXPECT_EQ((entry.*range).x, from) << what;
        // An empty or reversed range would still join up with its neighbours, so its width is
        // checked apart.
        EXPECT_GT((entry.*range).y, (entry.*range).x) << what;
        from = (entry.*range).y;
    }
}

TEST(DrivingData, TheGroundTableHoldsEverySurfaceInItsOrder) {
    RegisterCarEffects();
    std::vector<GroundMaterial> table;
    LoadTuning("tuning/ground_materials.json", table);

    // The rows are found by the number of their surface, so a short table has to stop the test
    // before the lookups below.
    ASSERT_EQ(table.size(), EnumValues<SurfaceType>().size());
    // Drift scoring and the car's own checks find asphalt and sand by these names.
    EXPECT_EQ(table[static_cast<int>(SurfaceType::Asphalt)].name, "AsphaltPhysics");
    EXPECT_EQ(table[static_cast<int>(SurfaceType::Sand)].name, "DesertPhysics");
    // A wheel throws up its ground's effect from the pool named like the effect's template.
    std::set<std::string> pooled;
    // The pools exist as components of a scene, so one is built just to collect their names.
    Scenes::Build("Effects", [](Scene& scene) { AddEffectPools(scene); });
    for (const PoolItem& pool : Scenes::FindFirst<PoolSystemManager>(Search::IncludeInactive)->poolItems)
        pooled.insert(pool.poolName);
    std::set<std::string> names;
    for (const GroundMaterial& ground : table) {
        EXPECT_TRUE(pooled.contains(ground.particleTemplate)) << ground.name;
        // insert reports false for a name already in the set, which is how a duplicate row is
        // caught.
        EXPECT_TRUE(names.insert(ground.name).second) << ground.name;
        EXPECT_TRUE(ground.name.ends_with("Physics")) << ground.name;
        EXPECT_TRUE(Catalogue::HasTemplate(ground.particleTemplate)) << ground.name;
        // Zero would leave the tyre no grip at all; 1 is the full grip and is allowed.
        EXPECT_TRUE(ground.forwardStiffness > 0 && ground.forwardStiffness <= 1) << ground.name;
        EXPECT_TRUE(ground.sidewaysStiffness > 0 && ground.sidewaysStiffness <= 1) << ground.name;
        // With an alpha of 0 the skid marks would be invisible.
        EXPECT_GT(ground.skidColor.a, 0) << ground.name;
    }
}

TEST(DrivingData, EveryDriveModeFindsItsPresetsAndScoringCoversEveryAngle) {
    const Asset<VehicleSettings> presets;
    // The modes are found by position, so their number and order matter as much as their names.
    const Asset<CarBehaviourContainer> modes;
    // The first mode is the drifters', the second the police's and everyone's without a career.
    ASSERT_EQ(modes->carBehaviours.size(), 2u);
    EXPECT_EQ(modes->carBehaviours[0]->behaviourName, CarBehaviourTypes::Drift.name);
    EXPECT_EQ(modes->carBehaviours[1]->behaviourName, CarBehaviourTypes::Arcade.name);
    for (const Ref<CarBehaviourType>& mode : modes->carBehaviours) {
        // An index below zero counts as a preset that was not found.
        EXPECT_GE(presets->PresetIndex(mode->behaviourName), 0) << mode->behaviourName;
    }
    // This cast is not checked at run time. It relies on the first mode being the drift mode, as
    // compared above.
    const auto drift =
        std::static_pointer_cast<DefaultArabDriftSharedSettings>(modes->carBehaviours[0]->carBehaviourSharedSettings);
    EXPECT_GE(presets->PresetIndex(drift->blendFromBehaviourName), 0) << drift->blendFromBehaviourName;
    // Blending from the mode's own preset would change nothing, so the source has to be another
    // one.
    EXPECT_NE(drift->blendFromBehaviourName, modes->carBehaviours[0]->behaviourName);
    EXPECT_GE(presets->PresetIndex("Runtime"), 0);

    const Asset<DriftCalculationConfiguration> scoring;
    ExpectSeamless(scoring->driftAngleFactors, &DriftAngleFactor::angleRange, 0, "angle factors");
    // The table must reach at least 100 at its top, so that large drift angles still find a
    // factor.
    EXPECT_GE(scoring->driftAngleFactors.back().angleRange.y, 100);
    ExpectSeamless(scoring->driftPointsColors, &DriftPointUiConfig::driftPointRange, 0, "point colours");
    // The last colour has to hold past a million points, as a score beyond the final range would
    // have none.
    EXPECT_GT(scoring->driftPointsColors.back().driftPointRange.y, 1e6f);

    const NitroTuning nitro = LoadTuning<NitroTuning>("tuning/nitro.json");
    EXPECT_GT(nitro.nitroUseSpeed, 0);
    EXPECT_GT(nitro.increaseSpeedRatio, 0);
    EXPECT_GT(nitro.returnToMainSpeedTime, 0);
    EXPECT_GT(nitro.coolDownTime, 0);
}

/// A table of speed → percent: entries 5 km/h apart, each percent within 0 to 100, one of them `end`.
void ExpectBlendSteps(const SpeedBlendFactors& factors, int end, const std::string& what) {
    ASSERT_FALSE(factors.empty()) << what;
    // Empty until the first entry has been read, so a table may start at any multiple of 5. After
    // that each speed must be the last plus 5: 10, 15, 20 passes, while 10, 20 fails at 20.
    std::optional<int> last;
    bool reachesEnd = false;
    for (const auto& [speed, percent] : factors) {
        // The end value may stand anywhere in the table, not just in the last entry: a rising
        // table has to reach 100 somewhere, a falling one 0.
        reachesEnd |= percent == end;
        EXPECT_EQ(speed % 5, 0) << what << " at " << speed;
        if (last) EXPECT_EQ(speed, *last + 5) << what << " at " << speed;
        EXPECT_TRUE(percent >= 0 && percent <= 100) << what << " at " << speed;
        last = speed;
    }
    EXPECT_TRUE(reachesEnd) << what << " never reaches " << end;
}

TEST(DrivingData, EveryCarOfTheCatalogueDrivesAndSoundsAsItsItemSays) {
    RegisterGameSounds();
    const TitleContent title(Files::AssetsFolder() / "backend", DateTime());
    const CarAudioData& sounds = *Asset<CarAudioData>();
    // Index 0 is the first skid sound of a surface; the sounds a car names for itself are checked
    // in the loop below.
    for (const SurfaceType surface : {SurfaceType::Asphalt, SurfaceType::Gravel, SurfaceType::Sand}) {
        EXPECT_TRUE(sounds.GetTireSkidAudio(surface, 0)) << EnumName(surface);
    }

    int cars = 0;
    for (const CatalogItem& item : title.Catalog()) {
        if (item.ContentType != "Car") continue;
        ++cars;
        SCOPED_TRACE(item.Id);
        // A new configuration for each item, so that nothing left from the car before can hide a
        // missing value.
        CarConfiguration car;
        car.carId = item.Id;
        car.SetCarConfiguration(item, "", 0);

        EXPECT_FALSE(car.fakeCarManufacturer.empty() || car.fakeCarName.empty());
        EXPECT_FALSE(car.realCarManufacturer.empty() || car.realCarName.empty());
        EXPECT_GT(car.carUnlockTime, 0);
        EXPECT_EQ(car.gearRatios.size(), static_cast<size_t>(car.defaultGearCount));
        // Sorted from the highest ratio down, as the first gear has the largest: 3.5, 2.1, 1.4
        // passes. Equal neighbours pass too.
        EXPECT_TRUE(std::ranges::is_sorted(car.gearRatios, std::greater<>()));

        ExpectBlendSteps(car.increasingSpeedBlendFactors, 100, "rising");
        ExpectBlendSteps(car.increasingSpeedBlendFactorsPolice, 100, "rising for the police");
        ExpectBlendSteps(car.reducingSpeedBlendFactors, 0, "falling");
        ExpectBlendSteps(car.reducingSpeedBlendFactorsPolice, 0, "falling for the police");

        const CarAudioCommonSettings& audio = car.carAudioCommonSettings;
        EXPECT_TRUE(sounds.GetLayeredEngineAudio(audio.carEngineAudioSettings.engineName).highQualityEngine.IsSet())
            << audio.carEngineAudioSettings.engineName;
        const std::string& turbo = audio.carTurboAudioSettings.name;
        // A car may have no turbo, which an empty name stands for, but a name that is given must
        // lead to a sound. The supercharger follows the same rule.
        if (!turbo.empty()) EXPECT_TRUE(sounds.GetTurboAudio(turbo).IsSet()) << turbo;
        const std::string& charger = audio.carSuperchargerAudioSettings.name;
        if (!charger.empty()) EXPECT_TRUE(sounds.GetSuperchargerAudio(charger).IsSet()) << charger;
        // The settings pair a surface with the index of one of its sounds, so both have to match
        // an entry.
        for (const auto& [surface, index] : audio.carSkidAudioSettings) {
            EXPECT_TRUE(sounds.GetTireSkidAudio(surface, index)) << EnumName(surface) << " " << index;
        }
    }
    // Guards against a catalogue without cars, for which the loop would have nothing to fail on.
    EXPECT_GT(cars, 0);
}

TEST(DrivingData, TheTitleSettingsOfPlayAreAllGiven) {
    const TitleContent title(Files::AssetsFolder() / "backend", DateTime());
    // A missing member would read as 0 or off without a word.
    const Json& given = title.Data("RemoteSettings").at("gameSettings");
    // The keys are looked up in the raw JSON, because once parsed a missing number can't be told
    // from a given 0.
    for (const char* key : {"carRecallDelaySec", "carRecallRange", "enableNitroSystem",
                            "drifterCarBodyExtraStrengthPercentage", "drifterCarWheelBodyExtraStrengthPercentage",
                            "policeCarBodyExtraStrengthPercentage", "policeCarWheelExtraStrengthPercentage"}) {
        EXPECT_TRUE(given.contains(key)) << key;
    }
    EXPECT_TRUE(title.Data("RemoteSettings").at("maintenanceSettings").contains("maintenanceExpectedTime"));

    // The same data again, now through the types, to check the values and not just their presence.
    const GameSettings settings = FromJsonTree<RemoteSettings>(title.Data("RemoteSettings")).gameSettings;
    EXPECT_GT(settings.carRecallRange, 0);
    EXPECT_GT(settings.carRecallDelaySec, 0);
    for (const int strength :
         {settings.drifterCarBodyExtraStrengthPercentage, settings.drifterCarWheelBodyExtraStrengthPercentage,
          settings.policeCarBodyExtraStrengthPercentage, settings.policeCarWheelExtraStrengthPercentage}) {
        // Both ends are allowed: 0 means no extra strength, and the key check above has already
        // shown that such a 0 was given.
        EXPECT_TRUE(strength >= 0 && strength <= 100) << strength;
    }
}

}  // namespace
}  // namespace NORV::Velkor
