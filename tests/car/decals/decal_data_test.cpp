/*
 * Checks how decal designs are written to and read from JSON, how prices from the title data are
 * merged into the catalogue, and when a body texture has to be shared. It works on the data types
 * alone, with no scene and no frames.
 */
#include <gtest/gtest.h>

#include "car/decals/data/car_decal_data.h"
#include "car/decals/data/car_decal_events.h"
#include "car/garage/data/car_configuration.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

TEST(DecalDesign, IsStoredWithShortKeysAndTellsTextLayersByTheirText) {
    const auto sprite = std::make_shared<SpriteDecalLayer>();
    sprite->decalId = "star";
    sprite->decalRarity = ItemRarity::None;
    sprite->SetTransform(0.5f, -0.25f, 0, 1, 1);
    sprite->SetLayerAndLayerOrder(DecalCameraMode::Right, 0);
    const auto text = std::make_shared<TextDecalLayer>();
    text->SetTextProperties("", true, false, false, 0, 0);

    const std::string stored = ToJson(DecalDesign{{DecalCameraMode::Right, {sprite, text}}, {DecalCameraMode::Top, {}}},
                                      {.omitDefaults = true});
    // Fields at their defaults, such as the angle and the order of 0, are left out. The empty
    // "txt" is written all the same, because that key is what makes a layer a text layer when it
    // is read back.
    EXPECT_EQ(
        stored,
        R"({"Right":[{"dId":"star","dPos":{"x":0.5,"y":-0.25},"dS":{"x":1.0,"y":1.0},"lCam":1,"iR":-1},{"txt":"","isB":true}],"Top":[]})");
    const DecalDesign copy = FromJson<DecalDesign>(stored).DeepCopy();
    EXPECT_EQ(ToJson(copy, {.omitDefaults = true}), stored);
    EXPECT_EQ(ToJsonTree(copy)["Right"][0].size(), 13u);
}

TEST(DecalDesign, UnknownSidesAreSkippedAndWrongShapesFailTheRead) {
    // The one entry is Left, which a number leaves empty. Names must match exactly, so "left", "1"
    // and "Roof" are dropped along with their layers. An object in place of the list, or a null
    // layer, fails the whole read.
    const auto design = FromJson<DecalDesign>(R"({"Left": 3, "left": [{}], "1": [{}], "Roof": [{}]})");
    EXPECT_EQ(design.size(), 1u);
    EXPECT_FALSE(design.HasAnyLayer());
    for (const char* broken : {"null", "[]", R"({"Left": {}})", R"({"Left": [null]})"})
        EXPECT_FALSE(TryFromJson<DecalDesign>(broken)) << broken;
}

TEST(DecalCatalogue, TheTitleDataPricesOnlyWhatTheGameHasAndEveryDecalKnowsItsCategory) {
    const Asset<CarDecalData> decals;
    decals->Value().decalCategories = {
        {"Shapes", {}, {{.decalId = "star", .decalSprite = "Star"}, {.decalId = "ring"}}},
        {"Flags", {}, {{.decalId = "race"}}}};
    // Star takes its price and keeps its sprite. Race is priced under Shapes, where the game has
    // no such decal, so nothing is added there and the one under Flags stays at 0.
    decals->Value().MergeTitleData(FromJson<CarDecalConfig>(R"({"decalCategories": [{"categoryId": "Shapes",
        "decals": [{"decalId": "star", "price": 5}, {"decalId": "race", "price": 9}]}]})"));

    EXPECT_EQ(decals->GetDecalByIdAndCategory("star", "Shapes")->price, 5);
    EXPECT_EQ(decals->GetDecalByIdAndCategory("star", "Shapes")->decalSprite.key, "Star");
    EXPECT_EQ(decals->GetDecalByIdAndCategory("ring", "Shapes")->decalCategoryId, "Shapes");
    EXPECT_EQ(decals->GetDecalByIdAndCategory("race", "Flags")->decalCategoryId, "Flags");
    EXPECT_EQ(decals->GetDecalByIdAndCategory("race", "Flags")->price, 0);
    EXPECT_FALSE(decals->GetDecalByIdAndCategory("race", "Shapes"));
}

TEST(DecalDesign, TheBodysPictureIsSharedForADesignOrFactoryStripesOnly) {
    CarDecalData decals;
    CarConfiguration plain, striped;
    striped.carStripeTexture = "Cars/Stripes/Twin";
    EXPECT_FALSE(decals.IsBodyTextureShared(nullptr));
    EXPECT_FALSE(decals.IsBodyTextureShared(&plain));
    EXPECT_TRUE(decals.IsBodyTextureShared(&striped));
    // One layer is enough, even with no car at all.
    decals.decalLayers[DecalCameraMode::Right].push_back(std::make_shared<SpriteDecalLayer>());
    EXPECT_TRUE(decals.IsBodyTextureShared(nullptr));
    EXPECT_TRUE(decals.IsBodyTextureShared(&plain));
}

}  // namespace
}  // namespace NORV::Testing
