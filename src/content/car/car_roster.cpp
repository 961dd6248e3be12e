/*
 * Turns the roster read from the JSON files into the data assets that the garage reads. The roster
 * is parsed on the first call to CarRoster::Get and shared from then on; DefineCarAssets gives
 * DataAssets one filling function per container, and these copy, scale and combine the roster's
 * values. The cars come after the segments and rims, because filling a car looks up both. Models,
 * textures and sprites are not built here but named by catalogue keys, whose words car_pieces.cpp
 * takes apart again with CarKeys::Arguments.
 */
#include "content/car/car_roster.h"

#include "car/data/car_behaviour_type.h"
#include "car/garage/data/car_data_assets.h"
#include "content/car/car_shell.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"
#include "ui/screens/workshop/workshop_assets.h"

namespace NORV::Velkor {

// The design is left out of the fields because it has a file of its own, which CarRoster::Get
// reads into the entry afterwards.
DEFINE_JSON(CarRosterEntry, (), (id, segment, maker, stockRim, rimDiameter, tireWidth, weight, brakeTorque, stripes));
DEFINE_JSON(CarRoster, (),
            (cars, parts, removableParts, rims, stockTune, leastTune, greatestTune, leastRimDiameter, extraTireDiameter,
             tireWidthRange));
DEFINE_JSON(PaintMaterialPreview, (), (materialType, localizations));
DEFINE_JSON(CarPaintPresetConfig, (), (carPaintPresets, carPaintMaterialTypes, carPaintMaterialTypesPreview));
DEFINE_JSON(Rarity, (), (rarity, color, mainColor, secondColor));
DEFINE_JSON(EngineUpgradeInfo, (), (rewardsIDs));
DEFINE_JSON(EngineUpgradeConfig, (), (currentMaxLevel, engineUpgradeInfos));

namespace {

// The level goes last, where PreparePiece and PrepareWheel expect it, and is written with EnumName
// so that their ParseEnum can read it back.
LodAssetSet ForEachLevel(const std::string& key) {
    LodAssetSet set;
    for (const CarLodLevel level : EnumValues<CarLodLevel>()) set[level] = key + "/" + EnumName(level);
    return set;
}

// The concrete class matters: DefineParts casts the engine's part without a check. A type with no
// case of its own gets the back part's config.
VisualPartPtr NewPart(CarVisualPartType type) {
    using enum CarVisualPartType;
    switch (type) {
        case Hood:
            return std::make_shared<VisualPartHoodConfig>();
        case FrontBumper:
            return std::make_shared<VisualPartFrontBumperConfig>();
        case RearBumper:
            return std::make_shared<VisualPartRearBumperConfig>();
        case Engine:
            return std::make_shared<VisualPartEngineConfig>();
        case Grill:
            return std::make_shared<VisualPartGrillConfig>();
        case Spoiler:
            return std::make_shared<VisualPartSpoilerConfig>();
        case Rim:
            return std::make_shared<VisualPartRimConfig>();
        case RoofPart:
            return std::make_shared<VisualPartRoofConfig>();
        default:
            return std::make_shared<VisualPartBackConfig>();
    }
}

void DefineParts(CarConfiguration& car, const CarRosterEntry& entry) {
    using enum CarVisualPartType;
    const CarRoster& roster = CarRoster::Get();
    for (const auto& [type, styles] : roster.parts) {
        for (const std::string& style : styles) {
            const VisualPartPtr part = car.visualUpgradeParts[type].emplace_back(NewPart(type));
            part->partLodAssetReference = CarKeys::PieceSet(entry.id, type, style);
            // Engines come with their level, and are no items.
            if (type != Engine) part->partItemId = style;
        }
    }
    // The top engine stands out through the bonnet.
    auto& blown = static_cast<VisualPartEngineConfig&>(*car.visualUpgradeParts.at(Engine).back());
    // The last engine style in the roster counts as the top one, so the order of that list must
    // follow the engine levels.
    blown.isHoodUnsupported = true;
    blown.unsupportedVisualParts = {Hood};

    for (const auto& [typeName, style] : entry.design.stock) {
        // The design's stock parts are keyed by the names of the enum; a misspelt name throws
        // here.
        const CarVisualPartType type = ParseEnum<CarVisualPartType>(typeName).value();
        car.fallbackVisualParts[type] = CarKeys::PieceSet(entry.id, type, style);
    }
    // The word "body" is not read by PreparePiece, but has to be there: the level is taken from
    // the fourth word. Being set after the loop, this replaces a main body named among the stock
    // parts.
    car.fallbackVisualParts[MainBody] = CarKeys::PieceSet(entry.id, MainBody, "body");
    car.stockRim = car.carRimContainer->GetCarRimByItemId(entry.stockRim);
    // Rims are the same for all cars and live in the rim container, so the car's own list is left
    // empty.
    car.visualUpgradeParts[Rim] = {};
    car.removablePartTypes = roster.removableParts;
    // The empty template is registered under one exact key, so all levels share it with no level
    // appended.
    for (const CarLodLevel level : EnumValues<CarLodLevel>()) car.emptyLodAssetReference[level] = CarKeys::Empty;
}

void DefineTuning(CarConfiguration& car, const CarRosterEntry& entry) {
    const CarRoster& roster = CarRoster::Get();
    // Takes the settings by value, so the shared roster stays as it was read. A weight share of
    // 0.9 on a car of 1500 kg gives 1350.
    const auto forCar = [&](CarTuneSettings tune) {
        tune.carWeight = std::round(tune.carWeight * entry.weight);
        tune.brakeTorque = std::round(tune.brakeTorque * entry.brakeTorque);
        return tune;
    };
    car.customizedTuneSettings = car.defaultTuneSettings = forCar(roster.stockTune);
    car.minimumTuneSettings = forCar(roster.leastTune);
    car.maximumTuneSettings = forCar(roster.greatestTune);

    // Twice the radius is the diameter; doubling it once more before rounding and halving it after
    // keeps it to half inches. A radius of 0.335 m is 26.38 inches and becomes 26.5.
    const float tireDiameter = std::round(entry.design.wheelRadius * 4 * InchesPerMetre) / 2;
    car.customizedTireSettings = car.defaultTireSettings = {tireDiameter, entry.rimDiameter, entry.tireWidth};
    car.wheelDiameterRange = {roster.leastRimDiameter, tireDiameter + roster.extraTireDiameter};
    car.tireWidthRange = roster.tireWidthRange;
}

void DefineCars(CarContainer& cars) {
    for (const CarRosterEntry& entry : CarRoster::Get().cars) {
        CarConfiguration& car = cars.AddCar(entry.id);
        car.carSegment = Asset<CarSegmentContainer>()->GetCarSegmentByName(entry.segment);
        car.characterCarRigData = MakeSeatRigs(CabinOf(entry.design));
        car.garageCarAssetReferenceRef = CarKeys::Garage + entry.id;
        car.gameCarAssetReferenceRef = CarKeys::Play + entry.id;
        car.carPreviewAsset = CarKeys::Preview + entry.id;
        car.carManufacturerPreviewSprite = CarKeys::MakerIcon + entry.maker;
        car.policeLiveryTextureAssetRef = CarKeys::PoliceLivery;
        // Without stripes the texture stays unset, since the bare family name would be a key with
        // no style.
        if (!entry.stripes.empty()) car.carStripeTexture = CarKeys::Stripes + entry.stripes;
        car.policeLightTemplateAssetRef = CarKeys::LightBar;
        car.policeSecretLightTemplateAssetRef = CarKeys::HiddenLights;
        car.carBehaviourSettings[Asset(CarBehaviourTypes::Drift).Get()] = std::make_shared<DefaultArabDriftSettings>();
        DefineParts(car, entry);
        DefineTuning(car, entry);
        // Cars of one maker write the same two keys again, so their order does not matter.
        cars.manufacturerIcons[entry.maker] = {car.carManufacturerPreviewSprite,
                                               CarKeys::MakerIcon + entry.maker + "/Flat"};
    }
    cars.Initialize();
}

void DefineRims(CarRimContainer& rims) {
    // Each id must also be a key of the style book's rims, where PrepareWheel looks it up, and is
    // what a car's stockRim is matched against.
    for (const std::string& rimId : CarRoster::Get().rims) {
        const VisualPartPtr part = NewPart(CarVisualPartType::Rim);
        part->partItemId = rimId;
        part->partLodAssetReference = CarKeys::WheelSet(rimId);
        rims.carRimCollection.push_back(std::make_shared<CarRim>(CarRim{.name = rimId, .rimConfig = part}));
    }
}

void DefineSegments() {
    for (const auto [key, id] :
         {std::pair{CarSegments::Suv, CarSegments::SuvId}, {CarSegments::Sedan, CarSegments::SedanId}}) {
        DataAssets::Define(key, [id](CarSegment& segment) {
            segment.id = id;
            segment.segmentName = segment.Name();
        });
    }
    DataAssets::Define<CarSegmentContainer>([](CarSegmentContainer& segments) {
        segments.carSegments = {Asset(CarSegments::Suv).Get(), Asset(CarSegments::Sedan).Get()};
        segments.nullCarSegment = Asset(CarSegments::None).Get();
    });
    DataAssets::Define<CarEngineContainer>([](CarEngineContainer& engines) {
        for (const Ref<CarSegment>& segment : Asset<CarSegmentContainer>()->carSegments) {
            // The top level is included, so an engine's index in its segment's list equals its
            // level.
            for (int level = 0; level <= MaxEngineLevel; ++level) {
                engines.carEnginesByCarSegment[segment].push_back(
                    std::make_shared<CarEngine>(CarEngine{.carSegment = segment, .engineLevel = level}));
            }
        }
    });
}

void DefinePaints(CarPaintPresetData& data) {
    CarPaintPresetConfig& paints = data.Value();
    LoadTuning("cars/paints.json", paints);
    const auto sample = [](Color color, PaintMaterialType finish) {
        return CarKeys::PaintSample + color.ToHex() + "/" + EnumName(finish);
    };
    for (CarPaintPreset& paint : paints.carPaintPresets) {
        // Throws if a preset uses a finish that the file gives no material for.
        paint.paintMaterial = paints.carPaintMaterialTypes.at(paint.materialType);
        paint.previewAssetReference = sample(paint.mainPaintColor, paint.materialType);
    }
    for (PaintMaterialPreview& finish : paints.carPaintMaterialTypesPreview) {
        // One colour for all finishes, so that their samples differ by the finish alone.
        finish.materialTypePreview = sample(Color::Hex(0x9AA3B2), finish.materialType);
    }
}

}  // namespace

const CarRoster& CarRoster::Get() {
    // A static's initialisation runs once while other threads wait for it, so nothing called in
    // here may ask for the roster itself. The roster must stay unchanged afterwards:
    // SharedGenerator keeps a reference to a car's design.
    static const CarRoster roster = [] {
        auto read = LoadTuning<CarRoster>("cars/roster.json");
        for (CarRosterEntry& car : read.cars) LoadTuning("cars/models/" + car.id + ".json", car.design);
        read.styles = LoadCarStyleBook();
        return read;
    }();
    return roster;
}

const CarRosterEntry& CarRoster::Find(std::string_view carId) const {
    // Compares ids exactly, and the first of two equal ids wins.
    const auto car = std::ranges::find(cars, carId, &CarRosterEntry::id);
    if (car == cars.end()) throw std::runtime_error("There is no car " + std::string(carId));
    return *car;
}

// A hood of style "vented" for the car "falcon" is "Cars/Piece/falcon/Hood/vented/Level1" at that
// level. A slash within an id or style would shift the words after it.
LodAssetSet CarKeys::PieceSet(const std::string& carId, CarVisualPartType type, const std::string& style) {
    return ForEachLevel(Piece + carId + "/" + EnumName(type) + "/" + style);
}

LodAssetSet CarKeys::WheelSet(const std::string& rimId) {
    return ForEachLevel(Wheel + rimId);
}

std::vector<std::string> CarKeys::Arguments(const std::string& key) {
    const std::vector<std::string> words = Split(key, '/');
    // The family's name is itself two words, as in "Cars/Piece/", so the key must have at least
    // two; "Cars/LightBar" gives an empty list.
    return {words.begin() + 2, words.end()};
}

void DefineCarAssets() {
    DefineSegments();
    DataAssets::Define<CarRimContainer>(DefineRims);
    DataAssets::Define<CarContainer>(DefineCars);
    DataAssets::Define<CarPaintPresetData>(DefinePaints);
    DataAssets::Define<EngineUpgradeRewardsData>([](EngineUpgradeRewardsData& rewards) {
        LoadTuning("cars/engine_rewards.json", rewards.Value());
        for (auto& [level, info] : rewards.Value().engineUpgradeInfos) {
            info.currentLevelTemplate = WorkshopAssets::EngineEffect;
        }
    });
    DataAssets::Define<RarityData>([](RarityData& rarities) {
        LoadTuning("cars/rarities.json", rarities.Value());
        for (Rarity& entry : rarities.Value()) entry.icon = CarKeys::RarityIcon + EnumName(entry.rarity);
    });
}

}  // namespace NORV::Velkor
