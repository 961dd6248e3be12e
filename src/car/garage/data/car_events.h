#pragma once
/// What the car screens ask of the garage, and what it answers.

#include "car/garage/data/car_configuration.h"
#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

class CarProperties;

// Buying

struct PurchaseCarEventArg {
    CurrencyType currencyType = CurrencyType::Key;
    std::string carId;
};
class RequestPurchaseCarScriptableEvent : public ScriptableEvent<PurchaseCarEventArg> {};

struct CarPurchaseResponse {
    Ref<CarConfiguration> carConfiguration;
    InventoryItem carInventory;
};
/// Not raised for a purchase that failed.
class PurchaseCarResponseScriptableEvent : public ScriptableEvent<CarPurchaseResponse> {};

struct PurchaseCarVisualPartArgs {
    std::string itemPartId;
    CurrencyType currencyType = CurrencyType::Key;
    CarVisualPartType partType = CarVisualPartType::Hood;
    /// Whether the part was bought and fitted; if not, the key of words that say why, or empty when there are none.
    Action<bool, const std::string&> responseResult;
    /// In place of the answer, when the back-end found too little of the currency, whatever this phone counted.
    Action<> onShortOfFunds;
};
class PurchaseCarVisualPartEvent : public ScriptableEvent<PurchaseCarVisualPartArgs> {};

struct GetCarVisualPartDataArg {
    CarVisualPartType carVisualPartType = CarVisualPartType::Hood;
    Action<> responseAction;
};
/// Fills in the prices, pictures and ownership of the selected car's parts, or of the rims.
class GetCarVisualPartDataEvent : public ScriptableEvent<GetCarVisualPartDataArg> {};

struct CharacterPurchaseArgs {
    std::string itemId;
    CurrencyType currencyType = CurrencyType::Key;
    Action<bool> responseResult;
};
class CharacterPurchaseRequestEvent : public ScriptableEvent<CharacterPurchaseArgs> {};

// Engines

struct EngineUpgradeRequestEventArg {
    Ref<CarSegment> carSegment;
    bool isInsured = false;
    /// Spends the player's fail stacks on this attempt.
    bool failedStackEnabled = false;
    /// These two force the outcome.
    bool isEngineSuccess = false;
    bool isEngineFailure = false;
};
class EngineUpgradeRequestScriptableEvent : public ScriptableEvent<EngineUpgradeRequestEventArg> {};

struct EngineUpgradedEventEventArg {
    Ref<CarSegment> carSegment;
    /// The engine after the attempt. Null, like the segment, when there was an error and so no attempt.
    CarEnginePtr upgradedCarEngine;
    bool isUpgradeSuccess = false;
    int failedStackCount = 0;
    std::string errorMessage;
    /// Refused for too few of what it costs, as the back-end counted.
    bool isShortOfFunds = false;
};
class EngineUpgradedScriptableEvent : public ScriptableEvent<EngineUpgradedEventEventArg> {};

// Customising

struct ApplyVisualsOnCarArgs {
    CarVisualPartType carVisualPartType = CarVisualPartType::Hood;
    VisualPartPtr visualPartUpgradeConfig;
    bool isDefaultPart = false;
    bool isRemovePart = false;
    /// Saves the change.
    bool updateCharacterData = false;
};
class ApplyVisualsOnCarEvent : public ScriptableEvent<ApplyVisualsOnCarArgs> {};

struct BodyPaintUpdatedEventArg {
    CarPaintPreset bodyPaintPreset;
    bool canUpdateDataOnCloud = false;
    /// A paint that the car wore before, shades and all; a picked one takes the shades of its main colour.
    bool isRestored = false;
};
/// Repaints the player's cars; `PaintUpdatedEvent` saves the result.
class BodyPaintUpdatedScriptableEvent : public ScriptableEvent<BodyPaintUpdatedEventArg> {};

struct WindshieldPaintUpdatedEventArg {
    WindShieldPaintData windShieldPaintData;
};
class WindshieldPaintUpdatedScriptableEvent : public ScriptableEvent<WindshieldPaintUpdatedEventArg> {};

struct PaintUpdatedEventArgs {
    bool bodyPaintUpdated = false;
    bool windshieldPaintUpdated = false;
};
class PaintUpdatedEvent : public ScriptableEvent<PaintUpdatedEventArgs> {};

struct CarTuningConfigurations {
    CarTuningType carTuningType = CarTuningType::RimWidth;
    float value = 0;
};
/// Shows one value on the player's cars; the configuration is the screen's to write.
class CarTuningUpdatedEvent : public ScriptableEvent<CarTuningConfigurations> {};

struct UpdateDriftTuningSettingsEventArgs {
    DriftTuningSettings settingsToUpdate;
    /// Whether it was saved; if not, the key of words that say why.
    Action<bool, const std::string&> responseAction;
};
class UpdateDriftTuningSettingsEvent : public ScriptableEvent<UpdateDriftTuningSettingsEventArgs> {};

struct SecretPoliceToggleEventArgs {
    /// Whether it was saved; if not, the key of words that say why, or empty when there are none.
    Action<bool, const std::string&> responseAction;
};
class ToggleSecretPoliceEvent : public ScriptableEvent<SecretPoliceToggleEventArgs> {};

// The showroom

struct PartyGarageCarGeneratedEventArgs {
    std::string userId;
    Ref<CarProperties> carProperties;
    bool isNewlyUpdated = false;
};
class PartyGarageCarGeneratedEvent : public ScriptableEvent<PartyGarageCarGeneratedEventArgs> {};

class CarShowcaseScriptableEvent : public ScriptableEvent<Ref<CarConfiguration>> {};

namespace Events {
/// Shows the car of that id, and selects it if the player may drive it.
inline constexpr AssetKey<StringScriptableEvent> CarSelectionRequest{"CarSelectionRequest"};
inline constexpr AssetKey<StringScriptableEvent> CarSelected{"CarSelected"};
/// The garage car, once all of it can be seen.
inline constexpr AssetKey<ObjectScriptableEvent> GarageCarSpawnComplete{"GarageCarSpawnComplete"};
/// The id of a car that the player has turned far enough to show an interest in.
inline constexpr AssetKey<StringScriptableEvent> CarInterestTriggeredAfterDrag{"CarInterestTriggeredAfterDrag"};
/// Blurs the garage, or stops blurring it.
inline constexpr AssetKey<BoolScriptableEvent> PostFxBlurIntensity{"PostFxBlurIntensity"};
/// True hides the visible engine under the bonnet.
inline constexpr AssetKey<BoolScriptableEvent> HideVxEngine{"HideVxEngine"};
inline constexpr AssetKey<SimpleScriptableEvent> InviteToParty{"InviteToParty"};
inline constexpr AssetKey<SimpleScriptableEvent> BackFromParty{"BackFromParty"};
/// The number of places in the party's layout.
inline constexpr AssetKey<IntScriptableEvent> RemainingPartySlot{"RemainingPartySlot"};

/// These two wear a character, by its id or by police rank; the third says whether that worked.
inline constexpr AssetKey<StringScriptableEvent> EquippedCharacterRequest{"EquippedCharacterRequest"};
inline constexpr AssetKey<IntScriptableEvent> PoliceCharacterEquipRequest{"PoliceCharacterEquipRequest"};
inline constexpr AssetKey<BoolScriptableEvent> EquippedCharacterResponse{"EquippedCharacterResponse"};
/// These two only show one in the garage; the third brings the equipped one back.
inline constexpr AssetKey<StringScriptableEvent> CharacterSelectionRequest{"CharacterSelectionRequest"};
inline constexpr AssetKey<IntScriptableEvent> PoliceCharacterSelectionRequest{"PoliceCharacterSelectionRequest"};
inline constexpr AssetKey<SimpleScriptableEvent> ReleaseCharacter{"ReleaseCharacter"};
inline constexpr AssetKey<BoolScriptableEvent> ToggleCharacterVisual{"ToggleCharacterVisual"};
}  // namespace Events

}  // namespace NORV::Velkor
