#pragma once

// The ready-made kinds of track. Each does nothing while its `binding` is empty.

#include "platform/timeline/timeline.h"

namespace NORV {

class Camera;
class CameraBrain;
class VideoPlayer;
class VirtualCameraBase;
struct CameraPicture;

struct ActivationClip {};

/// Keeps an object active during its clips, and inactive between them.
class ActivationTrack : public ClipTrack<ActivationClip> {
public:
    Ref<SceneObject> binding;

private:
    void Mix(std::span<const Input> inputs) override;
};

struct CameraShot {
    Ref<VirtualCameraBase> camera;
};

/// Shows its shots in place of the leading camera, with which a shot blends while it eases in or out.
class CameraRigTrack : public ClipTrack<CameraShot> {
public:
    Ref<CameraBrain> binding;

private:
    void Mix(std::span<const Input> inputs) override;
    void OnStop() override;
};

struct VideoClip {
    Ref<VideoPlayer> player;
};

/// Covers a camera's picture with its videos. It switches that camera's post-processing off and leaves it so.
class VideoTrack : public ClipTrack<VideoClip> {
public:
    Ref<Camera> binding;

private:
    void OnClipStart(VideoClip& clip) override;
    void Mix(std::span<const Input> inputs) override;
    void OnStop() override;
    void Cover(const CameraPicture& picture);

    Ref<VideoPlayer> m_Showing;
};

}  // namespace NORV
