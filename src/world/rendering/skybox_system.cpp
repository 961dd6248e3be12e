/*
 * Shrinks the background around each camera just before it draws, and puts it back at the origin
 * and full size afterwards.
 */
#include "world/rendering/skybox_system.h"

#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"

namespace NORV::Velkor {

void SkyboxSystem::OnEnable() {
    Graphics::CameraBeginning().Add(this, &SkyboxSystem::OnCameraBeginning);
    Graphics::CameraEnded().Add(this, &SkyboxSystem::OnCameraEnded);
}

void SkyboxSystem::OnDisable() {
    Graphics::CameraBeginning().RemoveAll(this);
    Graphics::CameraEnded().RemoveAll(this);
}

void SkyboxSystem::OnCameraBeginning(Camera& camera) {
    // Scales about the camera. At a scale of 1/64, a camera at x = 640 puts the root at 630; a
    // point modelled at 6400 lands at 730, which is 90 away instead of 5760.
    const Vector3 position = camera.Object().Position() * (1 - SkyboxScale());
    Object().SetPosition(position);
    Object().SetLocalScale(Vector3(SkyboxScale()));
    ShaderGlobals().SetFloat("_SkyboxRatio", SkyboxScale());
    ShaderGlobals().SetMatrix("_SkyboxMatrix", ComposeMatrix(-position, {}, Vector3(1)));
}

void SkyboxSystem::OnCameraEnded() {
    Object().SetPosition({});
    Object().SetLocalScale(Vector3(1));
}

}  // namespace NORV::Velkor
