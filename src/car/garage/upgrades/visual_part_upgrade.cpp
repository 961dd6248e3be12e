/*
 * Decides which set of models each place on the car shows, and records and saves the player's
 * changes. The player's own car listens to the events for engine upgrades, part changes and hiding
 * the engine, while another player's car follows its data updates. A dressed place takes the
 * visible engine's model, or nothing if another part rules it out, or the fitted part, or the
 * stock one. A change goes to the car's configuration at once and is then sent to be saved; if
 * that is refused, the last saved parts come back.
 */
#include "car/garage/upgrades/visual_part_upgrade.h"

#include "car/garage/managers/car_character_manager.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/car_look.h"
#include "platform/backend_client/records.h"
#include "ui/data/message_data.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

// Every level below MaxEngineLevel shares the first model; from MaxEngineLevel on it is the
// second.
size_t EngineModelIndex(int level) {
    return level >= MaxEngineLevel ? 1 : 0;
}

// As an optional, a place without an entry can be compared like any other: two missing entries are
// equal, and a missing one differs from RemovedPartId.
std::optional<std::string> EntryOf(const FittedParts& parts, CarVisualPartType type) {
    const std::string* itemId = parts.Find(type);
    return itemId ? std::optional(*itemId) : std::nullopt;
}

}  // namespace

void VisualPartUpgrade::OnInitialize() {
    if (Hub().IsMine()) {
        Asset<UserCarEnginesData>()->Value().hideVxEngine = Preferences::GetBool(CarPreferences::HideVisualEngine);
        RecordEngineLevel();
        Asset<EngineUpgradedScriptableEvent>()->AddListener(this, &VisualPartUpgrade::OnUpgradeEngine);
        Asset<ApplyVisualsOnCarEvent>()->AddListener(this, &VisualPartUpgrade::LoadVisualUpgradePart);
        Asset(Events::HideVxEngine)->AddListener(this, &VisualPartUpgrade::OnHideVisualEngine);
    } else {
        Hub().carDataUpdatedAction.Add(this, &VisualPartUpgrade::OnCarDataUpdated);
    }

    // Must come before GetUnsupportedParts and StartingSet, which both read the shown engine.
    m_ShownEngine = VisualEngine();
    const std::vector<CarVisualPartType> unsupported = GetUnsupportedParts();
    for (const auto& [type, pieces] : Hub().visualPartLodComponents) {
        for (const Ref<CarLodComponent>& piece : pieces) piece->Initialize(Hub(), StartingSet(type, unsupported));
    }
}

// Each unfinished load has raised the input blocker once, so it is lowered once for each. The
// callbacks that would do so are bound to this upgrade and end with it, which would leave the
// screen blocked.
void VisualPartUpgrade::OnDispose() {
    while (m_BlockingLoads > 0) Unblock();
}

// Returns a reference even for a place the car lacks, which is why the empty list is static.
const std::vector<Ref<CarLodComponent>>& VisualPartUpgrade::Pieces(CarVisualPartType type) const {
    static const std::vector<Ref<CarLodComponent>> None;
    const auto pieces = Hub().visualPartLodComponents.find(type);
    return pieces == Hub().visualPartLodComponents.end() ? None : pieces->second;
}

std::vector<CarVisualPartType> VisualPartUpgrade::GetUnsupportedParts() const {
    std::vector<VisualPartPtr> parts{m_ShownEngine};
    for (const auto& [type, itemId] : CarLook(Hub()).Parts())
        parts.push_back(Configuration().GetVisualPartByItemId(itemId));

    std::vector<CarVisualPartType> types;
    for (const VisualPartPtr& part : parts) {
        // Hidden engines and unknown items come as null and are skipped. A type may be listed
        // twice, as callers only ask whether it occurs.
        if (part) types.insert(types.end(), part->unsupportedVisualParts.begin(), part->unsupportedVisualParts.end());
    }
    return types;
}

// The rim has its own stock entry, which goes before the general fallback parts. A place with
// neither gets the empty set, so it shows nothing.
const LodAssetSet& VisualPartUpgrade::DefaultSet(CarVisualPartType type) const {
    const CarConfiguration& car = Configuration();
    if (type == CarVisualPartType::Rim && car.stockRim) return car.stockRim->rimConfig->partLodAssetReference;
    const LodAssetSet* stock = car.fallbackVisualParts.Find(type);
    return stock ? *stock : car.emptyLodAssetReference;
}

LodAssetSet VisualPartUpgrade::PartSet(CarVisualPartType type, const std::string& itemId) const {
    const VisualPartPtr part = Configuration().GetVisualPartByItemId(itemId);
    // A known part without any models is treated like an unknown one, as it would leave the place
    // bare.
    if (part && !part->partLodAssetReference.empty()) return part->partLodAssetReference;
    Log::Warning("The car {} has no part \"{}\", and shows its stock {}.", Configuration().carId, itemId, type);
    return DefaultSet(type);
}

LodAssetSet VisualPartUpgrade::FittedSet(CarVisualPartType type) const {
    const std::optional<std::string> itemId = EntryOf(CarLook(Hub()).Parts(), type);
    // The main body shows its default set even when the fitted parts hold an entry for it.
    return itemId && type != CarVisualPartType::MainBody ? PartSet(type, *itemId) : DefaultSet(type);
}

LodAssetSet VisualPartUpgrade::StartingSet(CarVisualPartType type,
                                           const std::vector<CarVisualPartType>& unsupported) const {
    // The visible engine is checked before the unsupported places, so a fitted part that rules out
    // engines does not hide it.
    if (type == CarVisualPartType::Engine && m_ShownEngine) return m_ShownEngine->partLodAssetReference;
    return std::ranges::count(unsupported, type) > 0 ? Configuration().emptyLodAssetReference : FittedSet(type);
}

void VisualPartUpgrade::Show(CarVisualPartType type, const LodAssetSet& set) {
    for (const Ref<CarLodComponent>& piece : Pieces(type)) piece->ChangeConfiguration(set);
}

void VisualPartUpgrade::ShowBlockingInput(CarVisualPartType type, const LodAssetSet& set) {
    for (const Ref<CarLodComponent>& piece : Pieces(type)) {
        // Counted for each piece: a place with two pieces raises the blocker twice, and each
        // finished load lowers it once. The count rises before the load begins, so Unblock always
        // finds its load counted.
        ++m_BlockingLoads;
        Asset(Events::ToggleUIInputBlocker)->Raise(true);
        piece->ChangeConfiguration(set, {this, [this] { Unblock(); }});
    }
}

void VisualPartUpgrade::Unblock() {
    --m_BlockingLoads;
    Asset(Events::ToggleUIInputBlocker)->Raise(false);
}

void VisualPartUpgrade::LoadVisualUpgradePart(const ApplyVisualsOnCarArgs& change) {
    const CarVisualPartType type = change.carVisualPartType;
    FittedParts& fitted = Configuration().selectedVisualPartItems;
    // The copy is taken before the first change is made, so that SaveIfChanged has the earlier
    // parts to compare with.
    if (!m_LastSelectedVisualPart) m_LastSelectedVisualPart = fitted;

    // The default flag goes before the removal flag, and both go before a given part.
    if (change.isDefaultPart) {
        Show(type, DefaultSet(type));
        fitted.erase(type);
    } else if (change.isRemovePart) {
        ShowBlockingInput(type, Configuration().emptyLodAssetReference);
        // A removed part leaves an entry of its own, while going back to stock erases the entry.
        // No entry therefore means stock, and an emptied place can be saved as such.
        fitted[type] = RemovedPartId;
    } else if (const VisualPartPtr& part = change.visualPartUpgradeConfig) {
        ShowBlockingInput(type, PartSet(type, part->partItemId));
        // A part that is only being tried on is shown without being recorded.
        if (part->isPartPurchased) fitted[type] = part->partItemId;
    }
    if (change.updateCharacterData) SaveIfChanged(type);
}

void VisualPartUpgrade::SaveIfChanged(CarVisualPartType type) {
    // A copy, as the answer to the save comes later and the configuration may have changed by
    // then.
    const FittedParts fitted = Configuration().selectedVisualPartItems;
    // A purchase saves the parts by itself, so the car's record is the better witness of what is stored.
    if (const CarSavedData* saved = Asset<BackendCharacterData>()->Value().Find(Configuration().characterId)) {
        // A record without any visual upgrades counts as a car with no fitted parts.
        m_LastSelectedVisualPart = saved->selectedVisualUpgrades.value_or(FittedParts{});
    }
    // Only the changed place is compared, but a save sends all fitted parts. The last saved parts
    // have a value here, since LoadVisualUpgradePart sets them before it calls this.
    if (EntryOf(fitted, type) == EntryOf(*m_LastSelectedVisualPart, type)) return;

    const auto onSaved = [this, fitted](const BackendError* error) {
        if (!error) {
            m_LastSelectedVisualPart = fitted;
            return;
        }
        const bool isOutOfSpace = error->Code == BackendErrorCode::OutOfSpace;
        Asset<ShowToastMessageEvent>()->Raise(
            {isOutOfSpace ? "Car Part Not Saved Out Of Space" : "Car Change Not Saved", MessageType::Error});
        PutBackSavedParts(fitted);
    };
    GetManager<CarCharacterManager>()->UpdateVisualPartCharacterData(fitted, {this, onSaved});
}

void VisualPartUpgrade::PutBackSavedParts(const FittedParts& refused) {
    // The car goes back to the parts that the server keeps, as the others and the next start see them; a place
    // changed again since the refused save keeps its newer choice.
    const FittedParts saved = m_LastSelectedVisualPart.value_or(FittedParts{});
    FittedParts& fitted = Configuration().selectedVisualPartItems;
    // Goes through all types and not through the entries, since a place may have an entry on one
    // side only.
    for (const CarVisualPartType type : EnumValues<CarVisualPartType>()) {
        const std::optional<std::string> kept = EntryOf(saved, type);
        // Say rim A is saved and rim B was refused. If the car still has B it goes back to A; if
        // the player has since chosen C, C stays. A place where the refused save agreed with the
        // saved parts is left alone.
        if (EntryOf(refused, type) == kept || EntryOf(fitted, type) != EntryOf(refused, type)) continue;
        if (kept) {
            fitted[type] = *kept;
        } else {
            fitted.erase(type);
        }
    }
    // The whole car is dressed again, since a part put back may rule out other places than the
    // refused one did.
    OnCarDataUpdated();
}

void VisualPartUpgrade::OnCarDataUpdated() {
    m_ShownEngine = VisualEngine();
    const std::vector<CarVisualPartType> unsupported = GetUnsupportedParts();
    for (const auto& [type, pieces] : Hub().visualPartLodComponents) Show(type, StartingSet(type, unsupported));
}

VisualPartPtr VisualPartUpgrade::VisualEngine() const {
    const CarLook look(Hub());
    // Asked first, so a hidden engine logs none of the errors below.
    if (look.IsEngineHidden()) return nullptr;

    const CarConfiguration& car = Configuration();
    const std::vector<VisualPartPtr>* models = car.visualUpgradeParts.Find(CarVisualPartType::Engine);
    if (!Asset<CarEngineContainer>()->carEnginesByCarSegment.contains(car.carSegment)) {
        Log::Error("Didn't get segment in car engine container.");
    } else if (!look.EngineLevel()) {
        Log::Error("Didn't get engine segment in current engines.");
    } else if (!models) {
        Log::Error("Didn't get visual engine for this car {}.", car.Name());
    } else if (const size_t index = EngineModelIndex(*look.EngineLevel()); index < models->size()) {
        return (*models)[index];
    }
    return nullptr;
}

void VisualPartUpgrade::UpdateEngineAndHood() {
    using enum CarVisualPartType;
    m_ShownEngine = VisualEngine();
    Show(Engine, m_ShownEngine ? m_ShownEngine->partLodAssetReference : DefaultSet(Engine));
    // The hood is taken off while the engine is visible, and the fitted or stock hood returns once
    // it is hidden.
    Show(Hood, m_ShownEngine ? Configuration().emptyLodAssetReference : FittedSet(Hood));
}

void VisualPartUpgrade::RecordEngineLevel() {
    // If the level is unknown, the configuration keeps the one it had.
    if (const std::optional<int> level = CarLook(Hub()).EngineLevel()) Configuration().currentEngineLevel = *level;
}

void VisualPartUpgrade::OnUpgradeEngine(const EngineUpgradedEventEventArg& upgrade) {
    if (upgrade.carSegment != Configuration().carSegment) return;
    RecordEngineLevel();
    // An upgrade that still leads to the same model reloads nothing.
    if (VisualEngine() != m_ShownEngine) UpdateEngineAndHood();
}

void VisualPartUpgrade::OnHideVisualEngine(bool isHidden) {
    // The preference is read again at the next start, while the shared data holds the choice for
    // this session. Both are set before the engine and hood are chosen anew.
    Preferences::SetBool(CarPreferences::HideVisualEngine, isHidden);
    Asset<UserCarEnginesData>()->Value().hideVxEngine = isHidden;
    UpdateEngineAndHood();
}

}  // namespace NORV::Velkor
