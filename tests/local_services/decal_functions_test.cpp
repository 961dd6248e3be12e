/*
 * Buys car decals through the backend function for purchases and checks three things after each
 * attempt: the error code, the token balance and the design stored on the car. The fixture gives
 * each test its own services, a player with one car and a known balance. Buy sends a body and a
 * window design as JSON, while Stored reads the car's saved records straight from the account. The
 * last test turns from purchases to the plain data writes, which must not reach the records that a
 * purchase, a spin or a rename owns.
 */
#include <gtest/gtest.h>

#include "car/decals/data/decal_functions.h"
#include "car/decals/data/decal_layer.h"
#include "economy/data/spin_wheel_functions.h"
#include "local_services/backend/player.h"
#include "social/data/profile_events.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

constexpr char DecalToken[] = "32cd8b06-1e48-462f-b149-7541df0b8973";

// Leaves isApplied and decalSystemType as the layer type sets them, so a window layer needs its
// system type set by the caller. The result is a shared pointer: a change made to it later shows
// in the next design built from it.
DecalLayerPtr Layer(const std::string& categoryId, const std::string& decalId, float x = 0) {
    auto layer = std::make_shared<SpriteDecalLayer>();
    layer->decalCategoryId = categoryId;
    layer->decalId = decalId;
    layer->SetTransform(x, -2, 0, 1, 1);
    layer->SetLayerAndLayerOrder(DecalCameraMode::Right, 1);
    return layer;
}

class DecalFunctionsTest : public testing::Test {
protected:
    DecalFunctionsTest() {
        player.Arrange([&](LocalServices::Player& account) {
            characterId = account.GiveCarCharacter("car-nasma").StackId;
            // Emptying the balance first makes it exactly 60 after the grant, whatever a new
            // account starts with; the tests compare absolute amounts.
            account.Take(DecalToken, account.Amount(DecalToken));
            account.Grant(DecalToken, 60);
        });
    }

    PurchaseDecalResult Buy(const DecalDesign& body, const DecalDesign& window = {}) {
        return player.Wrapped<PurchaseDecalResult>(
            Constant::FunctionPurchaseDecal,
            PurchaseDecalRequest{.characterId = characterId,
                                 .decalLayers = ToJson(body, {.omitDefaults = true}),
                                 .windowDecalLayers = ToJson(window, {.omitDefaults = true})});
    }
    // Gives an empty string when the car has no such record, so a test can check for nothing
    // stored without a separate lookup.
    std::string Stored(const char* key) {
        std::string value;
        player.Arrange([&](LocalServices::Player& account) {
            const DataRecords records = account.CharacterData(characterId);
            if (const DataRecord* record = records.Find(key)) value = record->Value;
        });
        return value;
    }

    // The order matters: the player is built from the services, so they must be declared before
    // it, and they outlive it.
    TestServices services;
    TestPlayer player{services};
    std::string characterId;
};

TEST_F(DecalFunctionsTest, ChargesWhatTheStoredDesignLacksAndStoresItAllPaid) {
    // A bolt of 30 and a chevron of 20 on the body, a free star beside them.
    const DecalLayerPtr bolt = Layer("Shapes", "Bolt"), star = Layer("Shapes", "Star", 1);
    auto window = Layer("Shapes", "Chevron");
    window->decalSystemType = DecalSystemType::Window;
    const PurchaseDecalResult bought =
        Buy({{DecalCameraMode::Right, {bolt, star}}}, {{DecalCameraMode::Right, {window}}});
    ASSERT_EQ(bought.errorCode, NorvFunctionErrorCode::Success) << bought.errorMessage;
    EXPECT_EQ(bought.errorMessage, DecalPurchaseMessages::Purchased);
    // 60 - 30 - 20 = 10, with the star adding nothing.
    EXPECT_EQ(player.Amount(DecalToken), 10);
    const DecalDesign stored = FromJson<DecalDesign>(Stored("DecalLayers"));
    // The layer was never marked as applied here, so the mark comes from the purchase.
    EXPECT_TRUE(stored.at(DecalCameraMode::Right).at(0)->isApplied);
    EXPECT_FALSE(Stored("WindowDecalLayers").empty());

    // Moving what was bought costs nothing, whatever the request claims of being paid.
    bolt->decalPos.x = 2;
    bolt->isApplied = false;
    // With 10 tokens left, charging for the bolt again would need 30 and be refused, so success
    // shows that the stored design decides what is owed.
    EXPECT_EQ(Buy({{DecalCameraMode::Right, {bolt, star}}}, {{DecalCameraMode::Right, {window}}}).errorCode,
              NorvFunctionErrorCode::Success);
    EXPECT_EQ(player.Amount(DecalToken), 10);
}

TEST_F(DecalFunctionsTest, TooFewTokensChargeAndStoreNothing) {
    const PurchaseDecalResult refused =
        Buy({{DecalCameraMode::Right, {Layer("Shapes", "Bolt"), Layer("Shapes", "Bolt"), Layer("Shapes", "Bolt")}}});
    EXPECT_EQ(refused.errorCode, NorvFunctionErrorCode::NotEnoughCurrency);
    EXPECT_EQ(refused.errorMessage, DecalPurchaseMessages::NotEnoughCurrency);
    EXPECT_EQ(player.Amount(DecalToken), 60);
    EXPECT_TRUE(Stored("DecalLayers").empty());
}

TEST_F(DecalFunctionsTest, RefusesDesignsThatAreBrokenOrNameNoDecal) {
    auto onTheWrongSide = Layer("Shapes", "Bolt");
    // The layer now says Left but is filed under Right in the design below.
    onTheWrongSide->layerCameraMode = DecalCameraMode::Left;
    auto textTooLong = std::make_shared<TextDecalLayer>();
    textTooLong->decalCategoryId = "Text";
    textTooLong->decalId = "TextDecal";
    // This side agrees with the design's key, so the mismatch tested above cannot be what refuses
    // the text.
    textTooLong->layerCameraMode = DecalCameraMode::Right;
    textTooLong->textContent = std::string(500, 'a');
    for (const DecalDesign& design : {DecalDesign{{DecalCameraMode::Right, {Layer("Shapes", "Unheard")}}},
                                      DecalDesign{{DecalCameraMode::Right, {onTheWrongSide}}},
                                      DecalDesign{{DecalCameraMode::Right, {textTooLong}}}}) {
        EXPECT_EQ(Buy(design).errorCode, NorvFunctionErrorCode::NotValidArgumentParameter) << ToJson(design);
    }
    // A JSON array, where a design is keyed by camera mode.
    PurchaseDecalRequest broken{.characterId = characterId, .decalLayers = "[]"};
    EXPECT_EQ(player.Wrapped<PurchaseDecalResult>(Constant::FunctionPurchaseDecal, broken).errorCode,
              NorvFunctionErrorCode::NotValidArgumentParameter);
    EXPECT_EQ(player.Amount(DecalToken), 60);
}

TEST_F(DecalFunctionsTest, WhatAPurchaseWritesNoGenericWriteMaySet) {
    // Three bolts of 30 written as the car's own data would be "held" already, and then bought for nothing.
    const DecalDesign bolts{
        {DecalCameraMode::Right, {Layer("Shapes", "Bolt"), Layer("Shapes", "Bolt", 1), Layer("Shapes", "Bolt", 2)}}};
    for (const char* key : {"DecalLayers", "WindowDecalLayers"}) {
        EXPECT_EQ(player.ErrorOf(UpdateCharacterDataRequest{characterId, {{key, ToJson(bolts)}}}),
                  BackendErrorCode::NotAuthorized)
            << key;
    }
    // Had either write above stored the bolts in the body's record, they would count as paid and
    // this would succeed. Being refused for want of 90 tokens shows they still count as unpaid.
    EXPECT_EQ(Buy(bolts).errorCode, NorvFunctionErrorCode::NotEnoughCurrency);
    EXPECT_EQ(player.Amount(DecalToken), 60);

    // Nor may the game set or remove the player's records that a spin or a rename writes, beside what it may write.
    for (const char* key : {Constant::UserDataSpinWheel, Constant::PlayerNameChangedCount}) {
        EXPECT_EQ(player.ErrorOf(UpdateUserDataRequest{{{key, "0"}}}), BackendErrorCode::NotAuthorized) << key;
        // Removal is tried apart from setting, since clearing such a record would also change what
        // the server keeps there.
        EXPECT_EQ(player.ErrorOf(UpdateUserDataRequest{.KeysToRemove = {key}}), BackendErrorCode::NotAuthorized) << key;
    }
    // These two writes use the same requests with other keys and must pass, which shows that the
    // refusals above depend on the key and not on the kind of request.
    EXPECT_FALSE(player.ErrorOf(UpdateCharacterDataRequest{characterId, {{"BodyPaint", "{}"}}}));
    EXPECT_FALSE(player.ErrorOf(UpdateUserDataRequest{{{"SelectedCharacterId", characterId}}}));
}

}  // namespace
}  // namespace NORV::Testing
