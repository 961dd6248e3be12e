/*
 * Loads a character's model at one level of detail and copies its meshes onto the shell's own
 * skeleton, matching bones by name. LoadCharacterConfiguration and SwitchLOD both lead to
 * LoadCharacterVisuals, which starts an asynchronous load. When that ends, OnLevelLoaded drops the
 * previous level's meshes, or on the first load takes over the skeleton's pose, and then copies
 * the new meshes. The current level picks the meshes that the texture and visibility methods
 * reach. Camera and driving events switch between the whole body and the arms alone.
 */
#include "camera_character/character/character_visual_controller.h"

#include "camera_character/character/character_rigs.h"
#include "camera_character/data/character_configuration.h"
#include "core/utility/scene_object_extension.h"
#include "platform/animation/animator.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr double CoolDownTimeInSeconds = 5;
constexpr char ArmsOnlyName[] = "Hands";

bool NameContains(const Component& component, std::string_view text) {
    return component.Object().Name().find(text) != std::string::npos;
}

Ref<SkinnedMeshRenderer> MeshNamed(SceneObject& parent, std::string_view namePart) {
    const Ref<SceneObject> object = FindDeepChild(parent, namePart, NameMatch::Part);
    return object ? object->GetComponent<SkinnedMeshRenderer>() : nullptr;
}

}  // namespace

// The list is also the queue of a breadth-first walk. If Hips has the children A and B, it grows
// from {Hips} to {Hips, A, B}, and then A's children follow. The loop goes by index because
// appending can move the elements and invalidate iterators.
std::vector<Ref<SceneObject>> CollectBones(SceneObject& character) {
    std::vector bones{FindDeepChild(character, BoneName(HumanBone::Hips))};
    for (size_t index = 0; index < bones.size(); ++index)
        std::ranges::copy(bones[index]->Children(), std::back_inserter(bones));
    return bones;
}

void CharacterLODData::GetData() {
    animator = GetComponent<Animator>();
    bones = CollectBones(Object());
    bodyMeshRenderer = MeshNamed(Object(), "_Body");
    handsMeshRenderer = MeshNamed(Object(), ArmsOnlyName);
}

void CharacterVisualController::AddListeners() {
    m_ChangeGameplayCameraEvent->AddListener(this, &CharacterVisualController::OnCameraChanged);
    m_DriveStatusChangedEvent->AddListener(this, &CharacterVisualController::OnDriveStatusChanged);
}

void CharacterVisualController::RemoveListeners() {
    m_ChangeGameplayCameraEvent->RemoveListener(this, &CharacterVisualController::OnCameraChanged);
    m_DriveStatusChangedEvent->RemoveListener(this, &CharacterVisualController::OnDriveStatusChanged);
    // Otherwise a request made soon after the listeners are added again could still be dropped by
    // an old cool-down.
    m_CoolDownEnd = 0;
}

void CharacterVisualController::OnDestroy() {
    for (const auto& [level, load] : m_LodAssetHandle) load.Release();
}

void CharacterVisualController::LoadCharacterConfiguration(Ref<CharacterConfiguration> configuration, LodLevel level,
                                                           Action<> onComplete) {
    characterConfiguration = configuration;
    LoadCharacterVisuals(level, std::move(onComplete));
}

void CharacterVisualController::SwitchLOD(LodLevel level, Action<> onComplete) {
    if (Object().IsActive()) LoadCharacterVisuals(level, std::move(onComplete));
}

void CharacterVisualController::LoadCharacterVisuals(LodLevel level, Action<> onComplete) {
    // A load started at second 12 blocks requests until second 17, unless the cool-down is cleared
    // sooner. The level is compared only once the shell is dressed, since m_CurrentLodLevel is
    // Main from the start, before anything is shown.
    if (Time::Now() < m_CoolDownEnd || (m_IsInitialized && level == m_CurrentLodLevel)) return;
    if (!characterConfiguration || !characterConfiguration->characterLODAssetRefs.contains(level)) {
        Log::Error("The character on {} has no model for the level {}.", Object().Name(), level);
        return onComplete();
    }

    // The level changes before the load has ended, so the previous one is kept for a failure to
    // restore.
    const LodLevel previousLevel = std::exchange(m_CurrentLodLevel, level);
    m_CoolDownEnd = Time::Now() + CoolDownTimeInSeconds;
    // The handle is stored before the callback is attached, because OnLevelLoaded finds it in this
    // map when it has to release it after a failure.
    m_LodAssetHandle[level] =
        Catalogue::LoadAsync<ObjectTemplate>(this, characterConfiguration->characterLODAssetRefs.at(level));
    m_LodAssetHandle[level].OnCompleted({this, [=, this](const TemplateHandle& load) {
                                             OnLevelLoaded(load, level, previousLevel);
                                             onComplete();
                                         }});
}

void CharacterVisualController::OnLevelLoaded(const TemplateHandle& load, LodLevel level, LodLevel previousLevel) {
    // Reads the component from the template's prototype. A model that loads but lacks this
    // component is treated as a failed load.
    const Ref<CharacterLODData> data =
        load.Succeeded() ? load.Result()->Prototype().GetComponent<CharacterLODData>() : nullptr;
    if (!data) {
        Log::Error("The model of the character on {} could not be loaded at the level {}. {}", Object().Name(), level,
                   load.Error());
        m_CurrentLodLevel = previousLevel;
        // Releases the failed load and ends the cool-down, so that a retry is possible at once.
        UnloadCharacterVisuals(level);
        return;
    }
    if (m_IsInitialized) {
        // Has to come before CopyMeshes, because unloading resets the hand index that CopyMeshes
        // sets for the new level.
        UnloadCharacterVisuals(previousLevel);
    } else {
        TakeOverSkeleton(*data);
    }
    CopyMeshes(*data);
    characterRigComponentData->EnableRig(level == LodLevel::Main);
}

void CharacterVisualController::UnloadCharacterVisuals(LodLevel level) {
    // Taking the entry out of the map makes a second call for the same level return here, so
    // nothing is released twice.
    const auto load = m_LodAssetHandle.extract(level);
    if (!load) return;
    load.mapped().Release();
    if (const auto meshes = m_ActiveLodRenderers.extract(level)) {
        for (const auto& mesh : meshes.mapped()) mesh->Object().Destroy();
        m_HandMeshRendererIndex = -1;
    }
    m_CoolDownEnd = 0;
}

Ref<SceneObject> CharacterVisualController::FindBone(const std::string& name) const {
    const auto found = std::ranges::find_if(bones, [&](const Ref<SceneObject>& bone) { return bone->Name() == name; });
    return found == bones.end() ? nullptr : *found;
}

void CharacterVisualController::TakeOverSkeleton(const CharacterLODData& data) {
    // The shell gets its own copy, so that renaming it leaves the template's avatar as it was.
    animator->avatar = std::make_shared<Avatar>(*data.animator->avatar);
    animator->avatar->name += "_RuntimeCopy";
    for (const Ref<SceneObject>& source : data.bones) {
        const Ref<SceneObject> bone = FindBone(source->Name());
        if (!bone) {
            Log::Error("Unable to reset bone \"{}\" to target skeleton.", source->Name());
            continue;
        }
        bone->SetLocalPose(source->LocalPosition(), source->LocalRotation());
        bone->SetLocalScale(source->LocalScale());
    }
    m_IsInitialized = true;
}

void CharacterVisualController::CopyMeshes(const CharacterLODData& data) {
    Meshes& meshes = m_ActiveLodRenderers[m_CurrentLodLevel] = {CopyMesh(*data.bodyMeshRenderer)};
    if (data.handsMeshRenderer) {
        // The size before adding is the index of the hands: 1, after the body at 0.
        m_HandMeshRendererIndex = static_cast<int>(meshes.size());
        meshes.emplace_back(CopyMesh(*data.handsMeshRenderer))->Object().SetActive(false);
    }
    for (const auto& other : data.otherMeshRenderers) {
        if (other) meshes.push_back(CopyMesh(*other));
    }
    // The overrides were set on the old renderers, so the new copies need them again. They are
    // applied in the order in which they were set, so the latest wins for the same mesh and
    // property.
    for (const OverridedTexturePropertyData& texture : m_OverridedTexturePropertyDataList) ApplyTexture(texture);
}

Ref<SkinnedMeshRenderer> CharacterVisualController::CopyMesh(const SkinnedMeshRenderer& source) const {
    const auto copy =
        Object().Find("Skeleton")->CreateChild(source.Object().Name())->AddComponent<SkinnedMeshRenderer>();
    copy->mesh = source.mesh;
    copy->materials = source.materials;
    copy->castShadows = source.castShadows;
    for (const Ref<SceneObject>& bone : source.bones) {
        // A bone that is not found still takes its place as an empty entry, because skin weights
        // refer to bones by index and a gap would shift the later ones.
        if (!copy->bones.emplace_back(FindBone(bone->Name())))
            Log::Info("Unable to map bone \"{}\" to target skeleton.", bone->Name());
    }
    return copy;
}

const CharacterVisualController::Meshes& CharacterVisualController::CurrentMeshes() const {
    // Gives callers an empty list to loop over when the level has no meshes; static, because a
    // reference to it is returned.
    static const Meshes None;
    const auto found = m_ActiveLodRenderers.find(m_CurrentLodLevel);
    return found == m_ActiveLodRenderers.end() ? None : found->second;
}

Ref<SkinnedMeshRenderer> CharacterVisualController::HandMeshRenderer() const {
    return m_HandMeshRendererIndex < 0 || CurrentMeshes().empty() ? nullptr
                                                                  : CurrentMeshes().at(m_HandMeshRendererIndex);
}

void CharacterVisualController::SetMaterialTexture(std::string matchingMeshName, std::string texturePropertyName,
                                                   TexturePtr texture) {
    if (!m_IsInitialized) return;
    m_OverridedTexturePropertyDataList.push_back(
        {std::move(matchingMeshName), std::move(texturePropertyName), std::move(texture)});
    ApplyTexture(m_OverridedTexturePropertyDataList.back());
}

void CharacterVisualController::ApplyTexture(const OverridedTexturePropertyData& data) {
    for (const auto& mesh : CurrentMeshes()) {
        if (!NameContains(*mesh, data.matchingMeshname)) continue;
        for (int slot = 0; slot < std::ssize(mesh->materials); ++slot)
            mesh->Properties(slot).SetTexture(data.texturePropertyName, data.texture);
    }
}

void CharacterVisualController::ToggleCameraFade(bool toggle) {
    for (const auto& [level, meshes] : m_ActiveLodRenderers) {
        for (const auto& mesh : meshes) {
            const float fades = toggle && !NameContains(*mesh, ArmsOnlyName) ? 1 : 0;
            for (int slot = 0; slot < std::ssize(mesh->materials); ++slot)
                mesh->Properties(slot).SetFloat("_EnableCameraFade", fades);
        }
    }
}

void CharacterVisualController::ToggleCharacterVisuals(bool state) {
    for (const auto& mesh : CurrentMeshes()) mesh->Object().SetActive(state);
}

void CharacterVisualController::ShowArmsOnly(bool armsOnly) {
    // With armsOnly the hand mesh is on and the others are off; without it, the reverse. A
    // character without a hand mesh shows nothing while armsOnly is set.
    for (const auto& mesh : CurrentMeshes()) mesh->Object().SetActive((mesh == HandMeshRenderer()) == armsOnly);
}

void CharacterVisualController::OnCameraChanged(const ChangeGameplayCameraEventArgs& camera) {
    if (camera.cameraSystemType != CameraSystemType::Car) return;
    m_LastChangedCarCameraIndex = camera.cameraIndex;
    ShowArmsOnly(camera.IsInteriorView());
}

void CharacterVisualController::OnDriveStatusChanged(bool isDriving) {
    // The index comes from the last car camera, as OnCameraChanged ignores other camera systems.
    if (m_LastChangedCarCameraIndex == CarCameraIndex::Interior) ShowArmsOnly(isDriving);
}

}  // namespace NORV::Velkor
