/*
 * Handles a decal purchase for one car, where the request carries the whole body design and the
 * whole window design rather than a single decal. Both designs are parsed and checked against the
 * title's catalogue, then compared with the designs stored for the car to find which layers are
 * new. The total is taken from the player's currency before both stored designs are replaced. The
 * refusals come ahead of the charge and the writes, so a refused request changes neither balance
 * nor car.
 */
#include "car/decals/data/decal_functions.h"

#include <map>

#include "car/decals/data/decal_layer.h"
#include "local_services/functions/register_functions.h"
#include "platform/base/json_record.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr char BodyKey[] = "DecalLayers";
constexpr char WindowKey[] = "WindowDecalLayers";

struct CataloguedDecal {
    int price = 0;
    bool isFree = false;
};

/// By category and decal id, from the title's own catalogue.
using DecalPrices = std::map<std::pair<std::string, std::string>, CataloguedDecal>;

DecalPrices ReadPrices(const Json& catalogue) {
    DecalPrices prices;
    // Without a catalogue the map stays empty, so any design with a layer is refused while an
    // empty one still passes.
    if (!catalogue.is_object()) return prices;
    for (const Json& category : catalogue.value("decalCategories", Json::array())) {
        const std::string categoryId = category.value("categoryId", "");
        for (const Json& decal : category.value("decals", Json::array())) {
            // A decal listed without a price gets 0 and costs nothing; if an id repeats within a
            // category, the last entry counts.
            prices[{categoryId, decal.value("decalId", "")}] = {decal.value("price", 0), decal.value("isFree", false)};
        }
    }
    return prices;
}

// Empty text is a valid design without layers, whereas no value means text that is too long or
// does not parse.
std::optional<DecalDesign> ReadDesign(const std::string& text) {
    if (text.empty()) return DecalDesign{};
    if (text.size() > MaxDecalDesignBytes) return std::nullopt;
    return TryFromJson<DecalDesign>(text);
}

/// Every layer lies on its own side and surface, names a decal of the catalogue and keeps to the text limit.
bool IsSound(const DecalDesign& design, DecalSystemType system, const DecalPrices& prices, size_t longestText) {
    int count = 0;
    for (const auto& [side, layers] : design) {
        for (const DecalLayerPtr& layer : layers) {
            // The count runs on across the sides, so the limit covers the whole design and not
            // each side.
            if (++count > MaxDecalLayersPerSurface) return false;
            if (layer->layerCameraMode != side || layer->decalSystemType != system) return false;
            // PurchaseDecal looks prices up with `at`, which throws on a missing key, and relies
            // on this check.
            if (!prices.contains({layer->decalCategoryId, layer->decalId})) return false;
            const auto* text = dynamic_cast<const TextDecalLayer*>(layer.get());
            if (text && text->textContent && text->textContent->size() > longestText) return false;
        }
    }
    return true;
}

PurchaseDecalResult Refuse(FunctionCall& call, NorvFunctionErrorCode code, const char* message) {
    PurchaseDecalResult result;
    result.errorCode = code;
    result.errorMessage = message;
    result.updatedCurrency = call.Balances();
    return result;
}

/// Charges what the car's stored design does not hold yet: a layer that was already bought keeps its price paid
/// wherever it is moved, whatever the request says was paid.
PurchaseDecalResult PurchaseDecal(FunctionCall& call, const PurchaseDecalRequest& request) {
    const DataRecords stored = call.player.CharacterData(request.characterId);
    const Json& catalogue = call.title.Data(Constant::TitleDataCarDecalData);
    const DecalPrices prices = ReadPrices(catalogue);
    // In bytes: an Arabic letter takes two, so this never refuses what the game lets through.
    const Json& limit = call.title.GameSetting("maxCharacterInTextDecal");
    // A UTF-8 character takes at most four bytes, so the fallback of 32 characters allows 128
    // bytes.
    const size_t longestText = 4 * static_cast<size_t>(limit.is_number_integer() ? limit.get<int>() : 32);

    std::optional<DecalDesign> body = ReadDesign(request.decalLayers);
    std::optional<DecalDesign> window = ReadDesign(request.windowDecalLayers);
    if (!body || !window || !IsSound(*body, DecalSystemType::CarBody, prices, longestText) ||
        !IsSound(*window, DecalSystemType::Window, prices, longestText)) {
        return Refuse(call, NorvFunctionErrorCode::NotValidArgumentParameter, DecalPurchaseMessages::Refused);
    }

    // Body and window are counted together, so a decal moved from one to the other stays paid.
    std::map<std::pair<std::string, std::string>, int> paid;
    for (const char* key : {BodyKey, WindowKey}) {
        const DataRecord* record = stored.Find(key);
        const std::optional<DecalDesign> before = record ? ReadDesign(record->Value) : std::nullopt;
        if (!before) continue;
        for (const auto& [side, layers] : *before) {
            for (const DecalLayerPtr& layer : layers) ++paid[{layer->decalCategoryId, layer->decalId}];
        }
    }
    int total = 0;
    for (DecalDesign* design : {&*body, &*window}) {
        for (auto& [side, layers] : *design) {
            for (const DecalLayerPtr& layer : layers) {
                layer->isApplied = true;
                const std::pair decal{layer->decalCategoryId, layer->decalId};
                // Each stored copy covers one requested copy. With two stored and three requested
                // at a price of 50, `held` goes 2, 1, 0 and the third adds 50.
                if (int& held = paid[decal]; held > 0) {
                    --held;
                    continue;
                }
                const CataloguedDecal& listed = prices.at(decal);
                if (!listed.isFree && listed.price >= 1) total += listed.price;
            }
        }
    }

    const std::string currencyId = catalogue.is_object() ? catalogue.value("currencyId", "") : "";
    if (total > 0) {
        // A total of 0 skips this, so moving or removing layers needs neither funds nor a
        // currency.
        if (currencyId.empty() || call.player.Amount(currencyId) < total)
            return Refuse(call, NorvFunctionErrorCode::NotEnoughCurrency, DecalPurchaseMessages::NotEnoughCurrency);
        call.player.Take(currencyId, total);
    }
    // The designs are the car's data as any save is, and count against the caller's address's share of the disk.
    const std::int64_t before = call.player.StoredBytes();
    // The old design is replaced whole: a layer left out of the request is forgotten, and adding
    // it later is charged again.
    call.player.SetCharacterData(request.characterId, BodyKey, ToJson(*body, {.omitDefaults = true}));
    call.player.SetCharacterData(request.characterId, WindowKey, ToJson(*window, {.omitDefaults = true}));
    // The difference covers both writes and is negative when the new designs take less space.
    call.CountGrowth(call.player.StoredBytes() - before);
    PurchaseDecalResult result;
    result.errorMessage = DecalPurchaseMessages::Purchased;
    result.updatedCurrency = call.Balances();
    return result;
}

}  // namespace

void RegisterDecalFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionPurchaseDecal, PurchaseDecal);
}

}  // namespace NORV::LocalServices
