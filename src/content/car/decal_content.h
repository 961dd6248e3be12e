#pragma once
/// The decal catalogue's pictures, the two decal textures, the garage's paint canvas and the decal manager.

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

void RegisterDecalContent();
/// Into the initializer scene: the manager lives as long as the game.
void AddDecalManager(Scene& scene);
/// Into the garage: the canvas, its cursors and the camera that draws them.
void AddDecalPaintSystem(Scene& scene);

}  // namespace NORV::Velkor
