/*
 * Keeps data assets in slots by type and name, and makes each on its first request. FindOrMake and
 * AddSetUp meet in the same slot, so a set-up may arrive before or after its asset is made.
 * ResetDataAssets calls OnUnload on the assets, latest first, while they all still exist, then
 * destroys them and drops the slots with their set-ups.
 */
#include "platform/scene/data_asset.h"

#include <map>

#include "platform/scene/scene_internals.h"

namespace NORV {
namespace {

struct Slot {
    Ref<DataAsset> asset;
    std::vector<std::function<void(DataAsset&)>> setUps;
};

struct Registry {
    std::map<TypeId, std::map<std::string, Slot, std::less<>>> slots;
    /// In the order made.
    std::vector<std::unique_ptr<DataAsset>> assets;
};

Registry& TheRegistry() {
    static auto* registry = new Registry;
    return *registry;
}

Slot& SlotOf(TypeId type, std::string_view name) {
    auto& slots = TheRegistry().slots[type];
    const auto found = slots.find(name);
    return found != slots.end() ? found->second : slots[std::string(name)];
}

}  // namespace

DataAsset& DataAssets::FindOrMake(TypeId type, std::string_view name, DataAsset* (*make)()) {
    Slot& slot = SlotOf(type, name);
    if (slot.asset) return *slot.asset;
    DataAsset* asset = make();
    TheRegistry().assets.emplace_back(asset);
    // Filled before OnLoad, so that a request for this asset from its own OnLoad or set-ups finds
    // it and makes no second one.
    slot.asset = asset;
    asset->SetName(name.empty() ? type.Name() : std::string(name));
    Log::Guarded(asset->Name(), [&] {
        asset->OnLoad();
        // Loops over a copy, as a set-up may add another for this asset; AddSetUp then runs that
        // one itself.
        for (const auto& setUp : std::vector(slot.setUps)) setUp(*asset);
    });
    return *asset;
}

void DataAssets::AddSetUp(TypeId type, std::string_view name, std::function<void(DataAsset&)> setUp) {
    Slot& slot = SlotOf(type, name);
    slot.setUps.push_back(setUp);
    if (slot.asset) setUp(*slot.asset);
}

void SceneInternals::ResetDataAssets() {
    auto& assets = TheRegistry().assets;
    for (size_t i = assets.size(); i-- > 0;) Log::Guarded(assets[i]->Name(), [&] { assets[i]->OnUnload(); });
    // A destructor may use, and so make, another asset.
    while (!assets.empty()) {
        const std::unique_ptr<DataAsset> last = std::move(assets.back());
        assets.pop_back();
        last->EndLifetime();
    }
    TheRegistry().slots.clear();
}

}  // namespace NORV
