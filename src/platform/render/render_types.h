#pragma once

// The shared handles of the renderer, for headers that only store them.

#include <memory>

namespace NORV {

class Material;
class Mesh;
class RenderTexture;
class Sprite;
class Texture;

using MaterialPtr = std::shared_ptr<Material>;
using MeshPtr = std::shared_ptr<Mesh>;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;
using SpritePtr = std::shared_ptr<Sprite>;
using TexturePtr = std::shared_ptr<Texture>;

}  // namespace NORV
