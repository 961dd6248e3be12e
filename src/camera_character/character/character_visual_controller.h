#pragma once

#include <map>

#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"
#include "camera_character/data/lod_level.h"
#include "core/base/velkor_behaviour.h"
#include "platform/render/render_types.h"
#include "platform/scene/catalogue.h"

namespace NORV {
class Animator;
class SkinnedMeshRenderer;
}  // namespace NORV

namespace NORV::Velkor {

class CharacterConfiguration;
class CharacterRigComponentData;

/// On the template of one character at one level of detail: what a shell copies from it.
class CharacterLODData : public Component {
public:
    Ref<Animator> animator;
    std::vector<Ref<SceneObject>> bones;
    Ref<SkinnedMeshRenderer> bodyMeshRenderer;
    /// May be absent.
    Ref<SkinnedMeshRenderer> handsMeshRenderer;
    std::vector<Ref<SkinnedMeshRenderer>> otherMeshRenderers;

    /// For the template's builder: fills all but the other meshes from the children.
    void GetData();
};

/// "Hips" below that object, and all that hangs on it.
std::vector<Ref<SceneObject>> CollectBones(SceneObject& character);

/// Dresses a shell, which has a skeleton but no looks, with the meshes of one character.
class CharacterVisualController : public VelkorBehaviour {
public:
    Ref<Animator> animator;
    std::vector<Ref<SceneObject>> bones;
    Ref<CharacterRigComponentData> characterRigComponentData;
    Ref<CharacterConfiguration> characterConfiguration;

    /// A request is dropped, with its action, while a load cools down or when that level is already shown. Otherwise
    /// the action runs once the load is over, also when it failed.
    void LoadCharacterConfiguration(Ref<CharacterConfiguration> configuration, LodLevel level,
                                    Action<> onComplete = {});
    void SwitchLOD(LodLevel level, Action<> onComplete = {});
    void UnloadLOD() { UnloadCharacterVisuals(LodLevel::Main); }

    /// For the meshes whose names contain that text, now and at later levels. Ignored until the shell is dressed.
    void SetMaterialTexture(std::string matchingMeshName, std::string texturePropertyName, TexturePtr texture);
    /// Whether the meshes dissolve when the camera comes close.
    void ToggleCameraFade(bool toggle);
    void ToggleCharacterVisuals(bool state);
    Ref<SkinnedMeshRenderer> HandMeshRenderer() const;

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    void OnDestroy() override;

private:
    struct OverridedTexturePropertyData {
        std::string matchingMeshname;
        std::string texturePropertyName;
        TexturePtr texture;
    };
    using Meshes = std::vector<Ref<SkinnedMeshRenderer>>;

    void LoadCharacterVisuals(LodLevel level, Action<> onComplete);
    void OnLevelLoaded(const TemplateHandle& load, LodLevel level, LodLevel previousLevel);
    void UnloadCharacterVisuals(LodLevel level);
    void TakeOverSkeleton(const CharacterLODData& data);
    void CopyMeshes(const CharacterLODData& data);
    Ref<SkinnedMeshRenderer> CopyMesh(const SkinnedMeshRenderer& source) const;
    Ref<SceneObject> FindBone(const std::string& name) const;
    const Meshes& CurrentMeshes() const;
    void ApplyTexture(const OverridedTexturePropertyData& data);
    void ShowArmsOnly(bool armsOnly);
    void OnCameraChanged(const ChangeGameplayCameraEventArgs& camera);
    void OnDriveStatusChanged(bool isDriving);

    Asset<BoolScriptableEvent> m_DriveStatusChangedEvent{Events::DriveStatusChanged};
    Asset<ChangeGameplayCameraEvent> m_ChangeGameplayCameraEvent;
    LodLevel m_CurrentLodLevel = LodLevel::Main;
    bool m_IsInitialized = false;
    double m_CoolDownEnd = 0;
    std::map<LodLevel, Meshes> m_ActiveLodRenderers;
    std::map<LodLevel, TemplateHandle> m_LodAssetHandle;
    int m_HandMeshRendererIndex = -1;
    int m_LastChangedCarCameraIndex = -1;
    std::vector<OverridedTexturePropertyData> m_OverridedTexturePropertyDataList;
};

}  // namespace NORV::Velkor
