#pragma once

/// The HUD's pointer to the target of a running one-on-one challenge: it sits over the target's light shaft while that
/// is on the screen, and otherwise on the screen's border, inside a margin, on the side where the target lies, also
/// when it is behind the camera. It shows the distance in whole metres, "07 m". Over the shaft, it stands above the
/// titles of its course's gates rather than on them, or below where the screen's top leaves no room; a title too far
/// off to be read, as the finish gate's that it points at, moves it nowhere. Wherever it stands, it keeps below the
/// HUD's top row.
///
/// The multiplayer HUD makes it when the challenge's target is created and destroys it when the challenge ends.

#include <array>

#include "gameplay/missions/data/challenge_events.h"
#include "platform/canvas/rect_transform.h"
#include "platform/scene/component.h"

namespace NORV {
class Camera;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// Where the marker goes this frame: plain data in, a local position out.
struct SnapItemWithChallengeTargetJob {
    static constexpr float DimensionUp = 2;
    static constexpr Vector2 Padding{100, 50};
    /// Layout pixels: a title seen shorter than this is too small to read, as the far finish gate's is from the start,
    /// and the marker may lie over it.
    static constexpr float ReadableHeight = 20;

    void Execute();

    Vector3 targetPosition;
    /// Metres above the target.
    float targetDimensionUp = DimensionUp;
    Matrix4 cameraProjectionMatrix{1};
    Matrix4 cameraWorldToCameraMatrix{1};
    /// Pixels.
    Vector2 screenResolution;
    /// From screen pixels into the space of the marker's parent.
    Affine2 parentWorldToLocalMatrix;
    /// Pixels kept from each side, and from the top and bottom.
    Vector2 screenPadding = Padding;
    /// Pixels from the top that the whole marker leaves clear: the HUD's top line of buttons and readouts.
    float topReserved = 0;
    /// The world corners of what the marker over the target must leave clear, such as a gate's title.
    std::vector<std::array<Vector3, 4>> keepClearOf;
    /// Screen pixels: a title seen shorter than this is left out of `keepClearOf`.
    float readableHeight = 0;
    /// The marker's size on the screen, in pixels.
    Vector2 itemSize{0};

    Vector2 resultPosition;

private:
    /// The height on the screen, in pixels, at which the marker at `sx` leaves every title clear.
    float ClearOfTitles(float sx, float sy) const;
    /// The highest that the marker's middle may stand, in pixels from the bottom.
    float Highest() const;
};

/// "07 m": whole metres, two digits at least.
std::string ChallengeTargetDistanceText(float metres);

class ChallengeTargetUiItem final : public Component {
public:
    Ref<RectTransform> targetRect;
    /// Left to the layout.
    Ref<RectTransform> directionalRect;
    Ref<Text> distanceText;

    void Init(const ChallengeVfxTargetCreatedArgs& args);

private:
    void OnLateFrame() override;
    /// The banners and words of the gates of the challenge's course, where the marker must not stand.
    std::vector<std::array<Vector3, 4>> GateTitles();

    Ref<ChallengeMode> m_Challenge;
    /// Of the course's gates; looked for again now and then until the course has them.
    std::vector<Ref<Component>> m_GateTitles;
    int m_FramesToLookForGates = 0;
    Ref<SceneObject> m_TargetPoint;
    Ref<SceneObject> m_UiTarget;
    Ref<Camera> m_Camera;
};

}  // namespace NORV::Velkor
