#pragma once
/// The decal catalogue's pictures, the two decal textures, the garage's paint canvas and the decal manager.

namespace NORV {
class Scene;
class SceneObject;
}  // namespace NORV

namespace NORV::Velkor {

class CarDecalManager;

void RegisterDecalContent();
/// Into the initializer scene: the manager lives as long as the game.
void AddDecalManager(Scene& scene);
/// Gives the manager the catalogue, the decal textures and the cursors' start positions.
void SetUpDecalManager(CarDecalManager& manager);
/// Into the garage: the canvas, its cursors and the camera that draws them.
void AddDecalPaintSystem(Scene& scene);
/// The same under an inactive object, which announces the canvas to the manager once it is activated.
void BuildDecalPaintSystem(SceneObject& root);

}  // namespace NORV::Velkor
