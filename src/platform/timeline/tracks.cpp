/*
 * Applies the weighted clips of a timeline to an object's active state, a camera rig or a camera's
 * picture. Each Mix picks the clips with some weight and acts on the track's binding.
 */
#include "platform/timeline/tracks.h"

#include "platform/camera_rig/camera_brain.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/video.h"

namespace NORV {

void ActivationTrack::Mix(std::span<const Input> inputs) {
    if (binding) binding->SetActive(FirstActive(inputs) != nullptr);
}

void CameraRigTrack::Mix(std::span<const Input> inputs) {
    if (!binding) return;
    const Input* first = FirstActive(inputs);
    if (!first) return binding->ClearOverride();
    const Input* second = FirstActive(inputs.subspan(first - inputs.data() + 1));
    // In an overlap the later shot's weight alone drives the blend. A single shot blends from an
    // empty camera by its own weight.
    if (second) return binding->SetOverride(first->clip.camera, second->clip.camera, SmoothStep(0, 1, second->weight));
    binding->SetOverride({}, first->clip.camera, SmoothStep(0, 1, first->weight));
}

void CameraRigTrack::OnStop() {
    if (binding) binding->ClearOverride();
}

void VideoTrack::OnClipStart(VideoClip& clip) {
    clip.player->Prepare();
}

void VideoTrack::Mix(std::span<const Input> inputs) {
    const Input* active = binding ? FirstActive(inputs) : nullptr;
    if (!active) return OnStop();
    // Subscribes only when nothing was showing, so that Cover is not added again at each
    // evaluation. OnStop empties m_Showing and unsubscribes together.
    if (!m_Showing) Camera::AfterTransparents().Add(this, &VideoTrack::Cover);
    m_Showing = active->clip.player;
    m_Showing->SetPosition(active->time);
    binding->postProcessing = false;
}

void VideoTrack::OnStop() {
    m_Showing = {};
    Camera::AfterTransparents().RemoveAll(this);
}

void VideoTrack::Cover(const CameraPicture& picture) {
    if (m_Showing && &picture.camera == binding.Get()) Graphics::Blit(m_Showing->GetTexture(), picture.color);
}

}  // namespace NORV
