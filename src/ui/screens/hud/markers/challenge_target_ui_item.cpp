/*
 * Keeps a challenge's marker over its target, or on the screen's margin when the target is out of
 * view. In each late frame the item gathers the target's position, the camera's matrices and the
 * corners of the gates' titles into a job, runs it, and gives the result to the marker's
 * rectangle. The job works in screen pixels with y upwards and reads nothing from the scene, so
 * all its inputs must be filled in before Execute. The gates are searched for only until a title
 * turns up, while the corners are worked out afresh each frame.
 */
#include "ui/screens/hud/markers/challenge_target_ui_item.h"

#include <cmath>

#include "online/challenges/challenge_props.h"
#include "platform/base/text_format.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "ui/screens/hud/challenge/challenge_world_props.h"
#include "ui/screens/hud/hud_parts.h"
#include "world/props/world_label.h"

namespace NORV::Velkor {
namespace {

/// Pixels between the marker and a title that it steps off.
constexpr float TitleGap = 12;
/// Frames between looks for the course's gates while it has none.
constexpr int GateLookFrames = 30;

/// The box's corners, as it lies upright and facing in its object's plane.
std::array<Vector3, 4> CornersOf(const SceneObject& object, Vector2 box) {
    // Half of the box to each side along the object's own axes, so the corners turn with the
    // object, whose position is the box's centre.
    const Vector3 right = object.Right() * (box.x / 2), up = object.Up() * (box.y / 2);
    const Vector3 centre = object.Position();
    return {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
}

}  // namespace

void SnapItemWithChallengeTargetJob::Execute() {
    const Vector3 point = targetPosition + Vector3(0, targetDimensionUp, 0);
    const Vector4 clip = cameraProjectionMatrix * cameraWorldToCameraMatrix * Vector4(point, 1);
    const float width = screenResolution.x, height = screenResolution.y;
    // Behind the camera the projection mirrors the point: put it back on its own side, near the bottom.
    const bool isBehind = clip.w < 0;
    // With w negative, the extra minus divides by its size alone: x = 2 and w = -4 give 0.5, three
    // quarters across the screen, where the plain quotient of -0.5 would put the marker on the
    // wrong side.
    const float nx = isBehind ? -clip.x / clip.w : clip.x / clip.w;
    float sx = (nx + 1) / 2 * width;
    float sy = isBehind ? 0.05f * height : (clip.y / clip.w + 1) / 2 * height;

    const float px = screenPadding.x, py = screenPadding.y;
    const bool isInside = sx >= px && sx <= width - px && sy >= py && sy <= height - py;
    if (!isInside) {
        const Vector2 middle(width / 2, height / 2);
        const Vector2 offset = Vector2(sx, sy) - middle;
        // A zero offset has no direction, and normalising it would divide by zero.
        const Vector2 n = Length(offset) > 0 ? Normalized(offset) : Vector2(0);
        if (std::abs(n.x) > std::abs(n.y)) {
            sx = sx < px ? px : width - px;
            sy = middle.y + n.y * (width / 2 - px);
        } else {
            sy = sy < py ? py : height - py;
            sx = middle.x + n.x * (height / 2 - py);
        }
    }
    // Titles matter only while the marker stands over the target; on the border it keeps the place
    // that shows the direction.
    if (isInside) sy = ClearOfTitles(sx, sy);
    // The cap belongs here as well, since the border's height has not met it yet and ClearOfTitles
    // may hand back a height above it.
    resultPosition = parentWorldToLocalMatrix.Point({sx, std::min(sy, Highest())});
}

// On a screen 1080 high with a margin of 50, a reserved 120 and a marker 140 high, the middle may
// reach 1080 - 120 - 70 = 890 rather than 1030. The outer max keeps a low screen from pushing the
// limit beneath the bottom margin.
float SnapItemWithChallengeTargetJob::Highest() const {
    const float highest = screenResolution.y - screenPadding.y;
    if (topReserved <= 0) return highest;
    return std::max(std::min(highest, screenResolution.y - topReserved - itemSize.y / 2), screenPadding.y);
}

float SnapItemWithChallengeTargetJob::ClearOfTitles(float sx, float sy) const {
    const Matrix4 toClip = cameraProjectionMatrix * cameraWorldToCameraMatrix;
    std::vector<Rect> titles;
    for (const std::array<Vector3, 4>& corners : keepClearOf) {
        // The bounds start inside out, so the first corner sets both.
        Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        bool isAhead = true;
        for (const Vector3& corner : corners) {
            const Vector4 clip = toClip * Vector4(corner, 1);
            // A corner level with the camera or behind it has no usable place on the screen, so a
            // single one drops the whole title.
            isAhead = isAhead && clip.w > 0;
            const Vector2 seen = (Vector2(clip.x, clip.y) / clip.w + Vector2(1)) / 2.0f * screenResolution;
            low = glm::min(low, seen);
            high = glm::max(high, seen);
        }
        // The height is compared before the gap is added, or the gap itself would make a tiny
        // title count as readable.
        if (isAhead && high.y - low.y >= readableHeight)
            titles.push_back(Rect::FromCorners(low - Vector2(TitleGap), high + Vector2(TitleGap)));
    }
    const auto markerAt = [&](float y) {
        return Rect::FromCorners(Vector2(sx, y) - itemSize / 2.0f, Vector2(sx, y) + itemSize / 2.0f);
    };
    // Above each title that it would cover, or else below, as long as its middle stays inside the screen's margin.
    for (const bool isAbove : {true, false}) {
        // Each direction starts again from the target's own height, so a failed climb leaves no
        // trace in the try below.
        float y = sy;
        // Stepping off one title can land the marker on another that this pass has already gone
        // by. With the upper of two stacked titles listed first, the first pass climbs off the
        // lower one into the upper, and the second pass clears that too.
        for (size_t pass = 0; pass < titles.size(); ++pass) {
            for (const Rect& title : titles) {
                if (markerAt(y).Overlaps(title))
                    y = isAbove ? title.Max().y + itemSize.y / 2 : title.y - itemSize.y / 2;
            }
        }
        if (y >= screenPadding.y && y <= Highest()) return y;
    }
    // Neither side has room: the marker stays over the target and covers the title.
    return sy;
}

// Rounds to the nearest metre, so 6.6 reads as 07; a negative distance counts as 0.
std::string ChallengeTargetDistanceText(float metres) {
    return Localized("Hud Metres Away", FormatText("{0:00}", std::lround(std::max(metres, 0.0f))));
}

void ChallengeTargetUiItem::Init(const ChallengeVfxTargetCreatedArgs& args) {
    m_Challenge = args.challengeMode;
    m_TargetPoint = args.targetPoint;
    // The marker may stand over another object than the one the distance is measured to; without
    // one, the target point serves for both.
    m_UiTarget = args.uiTarget ? args.uiTarget : args.targetPoint;
    m_Camera = Camera::Main();
}

void ChallengeTargetUiItem::OnLateFrame() {
    if (!m_Camera) m_Camera = Camera::Main();
    if (!m_Camera || !m_UiTarget || !targetRect) return;
    const Ref<RectTransform> parent =
        targetRect->Object().Parent() ? &RectTransform::Of(*targetRect->Object().Parent()) : Ref<RectTransform>();
    // Layout lengths are multiplied by the canvas's scale, because the job compares them with
    // projected pixels: at a scale of 1.5, the readable height of 20 becomes 30. Without a parent,
    // or with a matrix that has no inverse, the screen position is used as it is.
    SnapItemWithChallengeTargetJob job{
        .targetPosition = m_UiTarget->Position(),
        .cameraProjectionMatrix = m_Camera->ProjectionMatrix(),
        .cameraWorldToCameraMatrix = m_Camera->WorldToCameraMatrix(),
        .screenResolution = m_Camera->PixelSize(),
        .parentWorldToLocalMatrix = parent ? parent->LocalToWorld().Inverted().value_or(Affine2{}) : Affine2{},
        .topReserved = Hud::TopRowBottom * Canvas::ScaleFactor(),
        .keepClearOf = GateTitles(),
        .readableHeight = SnapItemWithChallengeTargetJob::ReadableHeight * Canvas::ScaleFactor(),
        .itemSize = targetRect->WorldRect().Size()};
    job.Execute();
    targetRect->SetLocalPosition(job.resultPosition);
    if (distanceText && m_TargetPoint)
        distanceText->SetText(
            ChallengeTargetDistanceText(Distance(m_Camera->Object().Position(), m_TargetPoint->Position())));
}

std::vector<std::array<Vector3, 4>> ChallengeTargetUiItem::GateTitles() {
    // The counter starts at 0, so the first call looks at once and later ones on every 30th call.
    // The order of the tests matters: once a title is held, neither the count nor the search
    // through the scene runs again.
    if (m_GateTitles.empty() && m_Challenge && --m_FramesToLookForGates <= 0) {
        m_FramesToLookForGates = GateLookFrames;
        for (const Ref<ChallengePropsController>& course : Scenes::FindAll<ChallengePropsController>()) {
            if (course->slotId != m_Challenge->slotId) continue;
            for (const Ref<ChallengePropBase>& prop : course->m_ChallengeProps) {
                const Ref<ChallengeGateProp> gate = prop.As<ChallengeGateProp>();
                if (!gate) continue;
                if (gate->challengeMode) m_GateTitles.push_back(gate->challengeMode);
                if (gate->startFinishText) m_GateTitles.push_back(gate->startFinishText);
            }
        }
    }
    std::vector<std::array<Vector3, 4>> titles;
    for (const Ref<Component>& title : m_GateTitles) {
        // A title is either a picture or a label, each with a box of its own; one that is switched
        // off now does not push the marker away.
        if (const Ref<WorldPicture> banner = title.As<WorldPicture>(); banner && banner->Object().IsActive())
            titles.push_back(CornersOf(banner->Object(), banner->box));
        if (const Ref<WorldLabel> words = title.As<WorldLabel>(); words && words->Object().IsActive())
            titles.push_back(CornersOf(words->Object(), words->box));
    }
    return titles;
}

}  // namespace NORV::Velkor
