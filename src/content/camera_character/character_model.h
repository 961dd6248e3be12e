#pragma once

#include "camera_character/data/lod_level.h"
#include "content/camera_character/outfit.h"
#include "platform/render/render_types.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

class CharacterLODData;

/// The meshes of one outfit at one level of detail.
struct CharacterModel {
    struct Part {
        /// Null for a part that this model lacks.
        MeshPtr mesh;
        std::vector<MaterialPtr> materials;
    };

    Part body;
    /// For the interior view; at the finest level only.
    Part arms;
    Part badge;
};

TexturePtr PaintChestBadge(int rank);
/// Any thread may make one.
CharacterModel MakeCharacterModel(const Outfit& outfit, LodLevel level);
/// Gives the object an animator without a controller, the skeleton, and the meshes on it.
CharacterLODData& AddCharacterModel(SceneObject& object, const CharacterModel& model);

}  // namespace NORV::Velkor
