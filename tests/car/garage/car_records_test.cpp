/*
 * Checks the records that describe a car as they are read from text, written back and held to
 * their limits, without the game running. Catalogue items fill a CarConfiguration, saved strings
 * become CarSavedData, and what other players publish becomes UserCustomProperties. The rule
 * behind most of these tests is that one bad value costs that value alone, while its neighbours
 * are still read. Tests that need real cars or engines define the assets first.
 */
#include <gtest/gtest.h>

#include "car/garage/data/car_functions.h"
#include "car/garage/data/car_saved_data.h"
#include "content/car/car_roster.h"
#include "online/data/user_custom_properties.h"
#include "platform/localization/localization.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using Testing::LogCapture;

// The friendly id comes second among the alternate ids, so a reader that simply took the first
// would get "x".
CatalogItem CarItem(const char* properties, std::vector<std::string> tags = {}) {
    return {.AlternateIds = {{"Other", "x"}, {"FriendlyId", "short"}},
            .DisplayProperties = ParseJson(properties),
            .Tags = tags};
}

TEST(CarConfiguration, TakesItsCatalogueItem) {
    CarConfiguration car;
    // The values come in awkward forms on purpose: a number as a string, a list as a string, and a
    // name that has a hyphen of its own.
    car.SetCarConfiguration(CarItem(R"({"fakeFullName": "Alpha - Beta-X", "level": "7", "basePrice": 90,
        "gearRatios": "[3, 2]", "increasingSpeedBlendFactors": {"10": 20}, "reducingSpeedBlendFactorsPolice": {"5": 1}})",
                                    {"2", "Drifter", "Police", "Epic"}),
                            "character", 5);

    EXPECT_EQ(car.fakeCarManufacturer, "Alpha");
    // The full name is split at the spaced hyphen, so "Alpha - Beta-X" gives "Alpha" and "Beta-X",
    // and the hyphen inside the name survives.
    EXPECT_EQ(car.fakeCarName, "Beta-X");
    EXPECT_EQ(car.friendlyId, "short");
    // Two careers are tagged, and the first of them counts.
    EXPECT_EQ(car.carCareerType, CareerType::Drifter);
    EXPECT_EQ(car.rarity, ItemRarity::Epic);
    EXPECT_EQ(car.gearRatios, (std::vector{3.f, 2.f}));
    // The police tables are filled from the plain ones. The plain increasing table therefore turns
    // up here with 10 giving 20, while the reducing table, given under its police key alone, stays
    // empty.
    EXPECT_EQ(car.increasingSpeedBlendFactorsPolice.at(10), 20);
    EXPECT_TRUE(car.reducingSpeedBlendFactorsPolice.empty());

    // An item without properties or tags, set over the first. Level and rarity keep their earlier
    // values, while the base price and the career go back to nothing, so setting a configuration
    // again is not a full reset.
    car.SetCarConfiguration(CarItem("{}"), "", 0);
    EXPECT_EQ(car.level, 7);
    EXPECT_EQ(car.basePrice, 0);
    EXPECT_EQ(car.carCareerType, CareerType::None);
    EXPECT_EQ(car.rarity, ItemRarity::Epic);
}

// The shown names come from the localized title, split into maker and car, and follow the language
// at the time of the call. They are not fixed when the item is set.
TEST(CarConfiguration, NamesItselfAsTheCataloguesTitleDoesInThePlayersLanguage) {
    CatalogItem item = CarItem(R"({"fakeFullName": "Sahara - Nasma"})");
    item.Title = {{"en-US", "Sahara Nasma"}, {"ar-SA", "صحارى نسمة"}};
    CarConfiguration car;
    car.SetCarConfiguration(item, "", 0);

    // The short code "ar" has to find the title stored under "ar-SA".
    Localization::SetLanguage("ar");
    EXPECT_EQ(car.ShownManufacturer(), "صحارى");
    EXPECT_EQ(car.ShownCarName(), "نسمة");
    // The language is shared by the whole process, so going back to English also serves the tests
    // that run later.
    Localization::SetLanguage("en");
    EXPECT_EQ(car.ShownManufacturer(), "Sahara");
    EXPECT_EQ(car.ShownCarName(), "Nasma");
    EXPECT_EQ(car.fakeCarName, "Nasma") << "the name that title data goes by stays as it was";

    // A title of one word, or none, leaves the catalogue's figures to name it.
    car.SetCarConfiguration(CarItem(R"({"fakeFullName": "Barq - Saham GT"})"), "", 0);
    EXPECT_EQ(car.ShownManufacturer(), "Barq");
    EXPECT_EQ(car.ShownCarName(), "Saham GT");
}

TEST(CarConfiguration, SkipsWhatItCannotRead) {
    // Has to exist before the item is set, as it catches what is logged from then on.
    const LogCapture log;
    CarConfiguration car;
    car.SetCarConfiguration(CarItem(R"({"fakeFullName": "Nameless", "defaultSpeed": "fast", "defaultPaint": {"gap": []},
                                        "defaultGearCount": 5})"),
                            "", 0);

    // Without a separator the whole text becomes the car's name.
    EXPECT_EQ(car.fakeCarName, "Nameless");
    EXPECT_EQ(car.defaultSpeed, 180);
    EXPECT_EQ(car.bodyPaint.mainPaintColor, Colors::White);
    // This key comes after both unreadable ones, so the right value shows that reading went on
    // past them.
    EXPECT_EQ(car.defaultGearCount, 5);
    EXPECT_TRUE(log.Contains("unreadable \"defaultSpeed\""));
    EXPECT_TRUE(log.Contains("Unknown value type at car paint preset data."));
}

TEST(CarConfiguration, ListsTheStockPartThenNoneThenThoseOnSale) {
    DefineCarAssets();
    CarConfiguration& car = *Asset<CarContainer>()->GetCar("car-nasma");
    const std::vector<VisualPartPtr> hoods = car.GetCarParts(CarVisualPartType::Hood);

    // The stock part, the empty choice and three on sale.
    ASSERT_EQ(hoods.size(), 5);
    EXPECT_TRUE(dynamic_cast<ApplicableVisualPartConfig&>(*hoods[0]).isDefaultPart);
    EXPECT_EQ(hoods[1]->partItemId, RemovedPartId);
    EXPECT_EQ(car.GetVisualPartByItemId(hoods[2]->partItemId), hoods[2]);
    // The empty choice is a part like the others that can be looked up by its id; it simply has
    // the empty model.
    EXPECT_EQ(car.GetVisualPartByItemId(RemovedPartId)->partLodAssetReference, car.emptyLodAssetReference);
    // With no rim chosen, the stock rim counts as the selected one, so a caller gets a part and
    // not null.
    EXPECT_EQ(car.GetSelectedVisualPart(CarVisualPartType::Rim), car.stockRim->rimConfig);
}

TEST(CarConfiguration, HoldsAnotherPlayersTuneToItsRanges) {
    DefineCarAssets();
    const CarConfiguration& car = *Asset<CarContainer>()->GetCar("car-nasma");

    // One value of each kind: below the range, not a number, and above the range. The first and
    // last go to the nearest limit. NaN has no nearest limit, as comparisons with it are false, so
    // it falls back to the default.
    const CarTuneSettings tune =
        car.WithinRange(CarTuneSettings{.carWeight = -5, .springStiffness = NAN, .camber = 1e9f});
    EXPECT_EQ(tune.carWeight, car.minimumTuneSettings.carWeight);
    EXPECT_EQ(tune.springStiffness, car.defaultTuneSettings.springStiffness);
    EXPECT_EQ(tune.camber, car.maximumTuneSettings.camber);

    const CarTireSettings tires = car.WithinRange(CarTireSettings{.tireOuterDiameter = Infinity, .rimDiameter = 500});
    // Infinity is treated like NaN and gives the default, not the maximum.
    EXPECT_EQ(tires.tireOuterDiameter, car.defaultTireSettings.tireOuterDiameter);
    // The rim is also held to the tire around it: 500 would be wider than the tire that has just
    // been corrected.
    EXPECT_LE(tires.rimDiameter, tires.tireOuterDiameter);
}

// Compares the exact text, so a renamed key, a changed order or another number format fails here.
// Data stored earlier is read by these same keys, including "Hax" in the paint and "Hex" in the
// windshield.
TEST(CarSavedData, KeepsItsStoredForms) {
    EXPECT_EQ(ToJson(CarPaintPreset{.presetName = "Red", .mainPaintColor = Colors::Red, .gap = 0.5f}),
              R"({"presetName":"Red","mainPaintColorHax":"FF0000FF","midPaintColorHax":"FFFFFFFF",)"
              R"("endPaintColorHax":"FFFFFFFF","gap":0.5,"materialType":1,"intensity":2.0,)"
              R"("paintMaterial":{"glossiness":1.0,"metallic":0.0}})");
    EXPECT_EQ(ToJson(WindShieldPaintData{Colors::Blue}), R"({"mainPaintColorHex":"0000FFFF"})");
    EXPECT_EQ(ToJson(CarTireSettings{}), R"({"tOD":20.0,"rD":18.0,"tW":11.0})");
    EXPECT_EQ(ToJson(DriftTuningSettings::GetDefaultDriftTuningSettings()),
              R"({"fG":0.25,"sG":1.0,"sA":1.0,"dSG":false})");
    EXPECT_EQ(ToJson(FittedParts{{CarVisualPartType::Rim, "r"}}), R"({"Rim":"r"})");
}

TEST(CarSavedData, LosesOnlyTheKeyThatIsMalformed) {
    const LogCapture log;
    // Each key is broken in its own way or not at all: text that is not JSON, an empty colour, a
    // part type that does not exist next to one that does, and a sound tune.
    const CarSavedData saved = CarSavedData::Parse({{"BodyPaint", {"{broken"}},
                                                    {"WindshieldPaint", {R"({"mainPaintColorHex": ""})"}},
                                                    {"SelectedVisualUpgrades", {R"({"Sail": "a", "Hood": "b"})"}},
                                                    {"CarTuneSettings", {R"({"c": 4})"}}});

    // A key that cannot be parsed is left unset, which is different from a paint with default
    // values.
    EXPECT_FALSE(saved.bodyPaint);
    // The empty colour is logged and read as clear, and the windshield paint itself is still
    // there.
    EXPECT_EQ(saved.windshieldPaint->mainPaintColor, Colors::Clear);
    EXPECT_EQ(saved.selectedVisualUpgrades->Keys(), std::vector{CarVisualPartType::Hood});
    EXPECT_EQ(saved.tuneSettings->camber, 4);
    EXPECT_TRUE(log.Contains("saved \"BodyPaint\" cannot be read"));
    EXPECT_TRUE(log.Contains("Failed to parse color: "));
}

TEST(UserCustomProperties, SurviveRubbishFromAnotherPlayer) {
    // Text that is not JSON at all gives an empty record and does not throw.
    EXPECT_EQ(UserCustomProperties::GetCustomProperties("]").carId, "");
    const auto published =
        UserCustomProperties::GetCustomProperties(R"({"bodyPaint": 3, "engineLevel": {}, "carId": "a"})");
    EXPECT_EQ(published.carId, "a");
    EXPECT_FALSE(published.bodyPaint);
}

TEST(UserCustomProperties, AGamesOwnDescriptionReadsBackWholeThroughTheServersStrictReader) {
    // Fills the record with values that mostly differ from the defaults, so that a field lost on
    // the way shows up in the text.
    CarPaintPreset paint;
    paint.presetName = "Dune";
    paint.mainPaintColor = Colors::Red;
    auto plate = std::make_shared<CarPlateConfig>();
    plate->countryCode = "AE";
    plate->plateChars = {"4", "2"};
    const UserCustomProperties honest{.carId = "car-nasma",
                                      .careerType = CareerType::Police,
                                      .careerRank = 6,
                                      .secretPoliceEnabled = true,
                                      .bodyPaint = paint,
                                      .windShieldPaint = WindShieldPaintData{Constant::PoliceWindshieldColor},
                                      .playerStatus = PlayerStatus::InGame,
                                      .selectedVisualPartItems = {{CarVisualPartType::Spoiler, "spoiler-2"}},
                                      .customizedCarTuneSettings = CarTuneSettings{},
                                      .customizedCarTireSettings = CarTireSettings{},
                                      .engineLevel = 3,
                                      .hideVxEngine = 1,
                                      .licensePlateInfo = plate};
    const std::string written = ToJson(honest);
    std::vector<std::string> dropped;
    // The reader reports each field it refuses through the callback and goes on, so an honest
    // record must leave the list empty.
    const UserCustomProperties read =
        UserCustomProperties::FromSent(written, [&](const JsonError& error) { dropped.push_back(error.what()); });
    EXPECT_EQ(ToJson(read), written);
    // The message is evaluated only when the check fails, and the list then has a first entry to
    // show.
    EXPECT_TRUE(dropped.empty()) << dropped.front();
    // What a server passes on differs only in what it vouches for.
    UserCustomProperties vouched = honest;
    vouched.careerType = CareerType::Drifter;
    vouched.careerRank = 2;
    vouched.secretPoliceEnabled = false;
    // Career, rank and secrecy come from the server's arguments, whatever the text claims; the
    // rest passes through unchanged.
    EXPECT_EQ(UserCustomProperties::Vouched(written, CareerType::Drifter, 2, false), ToJson(vouched));
    EXPECT_EQ(UserCustomProperties::Vouched(written, CareerType::Police, 6, true), written);
}

TEST(CarEngineContainer, GivesTheTopEngineForTheLevelAfterIt) {
    DefineCarAssets();
    const Asset<CarEngineContainer> engines;
    const Ref<CarSegment> sedan = Asset(CarSegments::Sedan).Get();

    // One level past the top still gives the top engine, so a caller may ask for the next engine
    // without checking for the end. Two levels past it, or a segment without engines, gives the
    // fallback.
    EXPECT_EQ(engines->GetEngine(sedan, MaxEngineLevel + 1), engines->GetEngine(sedan, MaxEngineLevel));
    EXPECT_EQ(engines->GetEngine(sedan, MaxEngineLevel + 2), engines->fallbackEngine);
    EXPECT_EQ(engines->GetEngine(Asset(CarSegments::None).Get(), 0), engines->fallbackEngine);
}

TEST(CarRimContainer, SortsStockRimsFirstThenByNumber) {
    CarRimContainer rims;
    // Sorted as plain text, R10 would come before R9 and S10 before S2, so these four tell a
    // numeric order from an alphabetical one.
    for (const char* name : {"R10", "S2", "R9", "S10"})
        rims.carRimCollection.push_back(std::make_shared<CarRim>(CarRim{name}));
    rims.SortRims();

    std::string order;
    for (const CarRimPtr& rim : rims.carRimCollection) order += rim->name + " ";
    EXPECT_EQ(order, "S2 S10 R9 R10 ");
}

}  // namespace
}  // namespace NORV::Velkor
