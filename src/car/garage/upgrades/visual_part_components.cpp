/*
 * Gathers the meshes, exhaust points and lamps of a part's model from its object tree, and mounts
 * a part on its place by an asynchronous load. The mounting side keeps one load handle and the
 * reference it belongs to, so a repeated request is dropped and the old part is released before
 * the next one loads.
 */
#include "car/garage/upgrades/visual_part_components.h"

#include "platform/base/text.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

// Several names may lead to the same light type, and their renderers then share one list. Names
// are matched as substrings, so "EMIS_Brakelight_2" counts as a brake light.
constexpr std::pair<CarLightType, const char*> LampNames[] = {
    {CarLightType::Main, "EMIS_Mainlight"},
    {CarLightType::Main, "EMIS_LEDLight"},
    {CarLightType::Main, "EMIS_Foglight"},
    {CarLightType::Brake, "EMIS_Brakelight"},
    {CarLightType::Reverse, "EMIS_Reverselight"},
    {CarLightType::LeftIndicator, "EMIS_Leftindicatorlight"},
    {CarLightType::LeftIndicator, "EMIS_DoorlightFL"},
    {CarLightType::RightIndicator, "EMIS_Rightindicatorlight"},
    {CarLightType::RightIndicator, "EMIS_DoorlightFR"},
};

// Tests the object itself and then its children, depth first. A match does not end the search
// below it.
void CollectNamed(SceneObject& object, std::string_view text, std::vector<Ref<SceneObject>>& found) {
    if (Contains(object.Name(), text)) found.push_back(&object);
    for (SceneObject* child : object.ChildList()) CollectNamed(*child, text, found);
}

}  // namespace

void VisualPartComponent::GetAllChildMeshRenderers() {
    meshRenderers = GetComponentsInChildren<MeshRenderer>(Search::IncludeInactive);
}

void VisualPartComponent::GetAllExhaustLocators() {
    carExhaustPoints.clear();
    CollectNamed(Object(), "Exhaust_Locator", carExhaustPoints);
}

void VisualPartComponent::GetAllEmissiveLight() {
    // Renderers are appended below, so without this a second run would list them twice.
    carLightMeshRenderers.clear();
    const MeshRenderers renderers = GetComponentsInChildren<MeshRenderer>(Search::IncludeInactive);
    for (const auto& [type, name] : LampNames) {
        for (const Ref<MeshRenderer>& renderer : renderers) {
            if (!Contains(renderer->Object().Name(), name)) continue;
            renderer->SetEnabled(false);
            carLightMeshRenderers[type].push_back(renderer);
        }
    }
}

void VisualPartUpgradeComponent::LoadVisualPart(const AssetReference& part) {
    // The reference is recorded before the load ends, so asking again for a part that is still
    // loading does nothing.
    if (part == m_LoadedPart) return;

    ReleaseAssets();
    m_LoadedPart = part;
    m_OperationHandle = Catalogue::InstantiateAsync(this, part, ObjectRef());
    m_OperationHandle.OnCompleted({this, [this](const InstanceHandle& load) {
                                       if (load.Succeeded()) partLoadedEvent.Invoke(visualPartType, load.Result());
                                   }});
}

void VisualPartUpgradeComponent::ReleaseAssets() {
    m_OperationHandle.Release();
    // With the reference cleared, the same part can be loaded again after a release.
    m_LoadedPart = {};
}

}  // namespace NORV::Velkor
