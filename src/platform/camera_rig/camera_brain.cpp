/*
 * Once a frame, after the late-frame step, one shared system ages the impulses, evaluates the
 * registered cameras, picks a leader and hands it to each enabled brain. The brain blends from the
 * view it showed before, lays the override over that, adds the shake and writes pose and lens to
 * its object and Camera. Cameras and brains are listed as plain pointers, so each has to take
 * itself off the list when it is disabled.
 */
#include "platform/camera_rig/camera_brain.h"

#include "platform/render/camera.h"
#include "platform/scene/application.h"
#include "platform/scene/data_asset.h"

namespace NORV {
namespace {

struct Impulse {
    ImpulseDefinition definition;
    Vector3 position;
    Vector3 swing;
    float age = 0;
};

class RigSystem final : public DataAsset {
public:
    std::vector<VirtualCameraBase*> cameras;
    std::vector<CameraBrain*> brains;
    std::vector<Impulse> impulses;

    // Adds up a fading sine swing for each impulse. The fourth power makes most of the shake
    // early: halfway through its duration an impulse is down to 0.5^4, about 6 %. At `range` and
    // beyond, `nearness` is 0.
    Vector3 ShakeAt(Vector3 position) const {
        Vector3 shake;
        for (const Impulse& impulse : impulses) {
            const float left = 1 - impulse.age / impulse.definition.duration;
            const float nearness = 1 - Clamp01(Distance(position, impulse.position) / impulse.definition.range);
            shake += impulse.swing * std::sin(impulse.age * impulse.definition.frequency * 2 * Pi) *
                     std::pow(left, 4.0f) * nearness;
        }
        return shake;
    }

private:
    /// Ahead of whatever reads the camera's pose in the same phase.
    static constexpr int UpdateOrder = -100;

    void OnLoad() override {
        Application::AddSystem(FramePhase::AfterLateFrame, {this, &RigSystem::Update}, UpdateOrder);
    }

    void Update() {
        // Spent impulses go before any brain asks for the shake, so `left` in ShakeAt stays above
        // 0.
        for (Impulse& impulse : impulses) impulse.age += Time::Delta();
        std::erase_if(impulses, [](const Impulse& impulse) { return impulse.age >= impulse.definition.duration; });

        VirtualCameraBase* leader = nullptr;
        for (VirtualCameraBase* camera : cameras) {
            camera->Evaluate();
            const Ref<SceneObject> parent = camera->Object().Parent();
            const bool isMixed = parent && parent->GetComponent<MixingCamera>();
            // Add appends, so `>=` lets the camera enabled last win among equals. Mixed cameras
            // are still evaluated, but passed over here.
            if (!isMixed && (!leader || camera->priority >= leader->priority)) leader = camera;
        }
        for (CameraBrain* brain : brains) brain->Show(leader);
    }
};

RigSystem& System() {
    static const Asset<RigSystem> system;
    return *system;
}

Vector2 ScreenSize() {
    // Also stands in for a camera without height, since callers divide by the height.
    constexpr Vector2 WithoutCamera{1920, 1080};
    const Ref<Camera> camera = Camera::Main();
    return camera && camera->PixelSize().y > 0 ? camera->PixelSize() : WithoutCamera;
}

}  // namespace

Ref<Camera> CameraBrain::OutputCamera() const {
    return GetComponent<Camera>();
}

void CameraBrain::SetOverride(Ref<VirtualCameraBase> from, Ref<VirtualCameraBase> to, float weight) {
    m_OverrideFrom = from;
    m_OverrideTo = to;
    m_OverrideWeight = weight;
}

void CameraBrain::OnEnable() {
    m_Leader = {};
    m_LastState.reset();
    // Show overwrites the near plane with the lens's, so the camera's own is kept here for
    // OnDisable to give back.
    if (const Ref<Camera> camera = OutputCamera()) m_OwnNearPlane = camera->nearPlane;
    System().brains.push_back(this);
}

void CameraBrain::OnDisable() {
    if (const Ref<Camera> camera = OutputCamera()) camera->nearPlane = m_OwnNearPlane;
    std::erase(System().brains, this);
}

// Without a leader the last view is held; the result is empty only if there has been no leader
// since the brain was enabled.
std::optional<CameraState> CameraBrain::LeadingState(Ref<VirtualCameraBase> leader) {
    if (!leader) return m_LastState;
    if (leader != m_Leader) {
        // IsBlending must be asked before the blend's fields are reset. If a blend from A to B is
        // cut short by C, the new one starts from the frozen mixture last shown, because following
        // B alone would jump. Otherwise the old leader stays live as the source.
        m_BlendSource = IsBlending() ? nullptr : m_Leader;
        m_BlendSeconds = m_LastState ? leader->blendSeconds.value_or(defaultBlendSeconds) : 0;
        m_BlendElapsed = 0;
        m_BlendStart = m_LastState.value_or(CameraState());
        m_Leader = leader;
    }

    CameraState state = leader->Evaluate();
    // Zero seconds ends the blend at once, and IsBlending then also keeps the division below from
    // meeting a zero.
    if (leader->HasCut()) m_BlendSeconds = 0;
    m_BlendElapsed += Time::Delta();
    if (IsBlending()) {
        // The view that was left keeps following its target, so that a moving car does not outrun the blend.
        if (m_BlendSource) m_BlendStart = m_BlendSource->Evaluate();
        state = Lerp(m_BlendStart, state, SmoothStep(0, 1, m_BlendElapsed / m_BlendSeconds));
    }
    // Kept without override, shake or roll, so a later blend does not start from a shaken pose.
    m_LastState = state;
    return state;
}

void CameraBrain::Show(Ref<VirtualCameraBase> leader) {
    const std::optional<CameraState> leading = LeadingState(leader);
    if (!leading && !m_OverrideFrom && !m_OverrideTo) return;
    // An empty side takes the leading view, or the other side's when nothing leads. The return
    // above makes sure that one of them exists.
    const auto stateOf = [&](Ref<VirtualCameraBase> camera, Ref<VirtualCameraBase> other) {
        return camera ? camera->Evaluate() : leading ? *leading : other->Evaluate();
    };
    const CameraState state =
        Lerp(stateOf(m_OverrideFrom, m_OverrideTo), stateOf(m_OverrideTo, m_OverrideFrom), m_OverrideWeight);

    // The roll is multiplied on the right, so it turns about the view's own axis, after all
    // blending is done.
    Object().SetPose(state.position + System().ShakeAt(state.position), state.rotation * Euler(0, 0, state.lens.dutch));
    const Ref<Camera> camera = OutputCamera();
    if (!camera) return;
    camera->orthographic = false;
    camera->fieldOfView = FieldOfViewKeepingWidth(state.lens.fieldOfView, camera->Aspect(), narrowestAspect);
    camera->nearPlane = state.lens.nearPlane;
}

float FieldOfViewKeepingWidth(float fieldOfView, float aspect, float narrowestAspect) {
    // A `narrowestAspect` of 0 ends here too. Below, the half height grows as the screen narrows:
    // 60 degrees kept for 16:9 become about 75 on a 4:3 screen.
    if (aspect <= 0 || aspect >= narrowestAspect) return fieldOfView;
    const float halfHeight = std::tan(fieldOfView / 2 * DegToRad) * narrowestAspect / aspect;
    return 2 * std::atan(halfHeight) * RadToDeg;
}

void ImpulseDefinition::Emit(Vector3 position, Vector3 velocity) const {
    // ShakeAt divides by the duration, so an impulse without one is dropped. The definition is
    // copied, and later changes to it leave this impulse alone. With the defaults, a velocity of 5
    // already reaches the largest swing of 0.3.
    if (duration > 0)
        System().impulses.push_back({*this, position, ClampLength(velocity * amplitudeGain, maxAmplitude)});
}

namespace CameraRigs {

void Add(VirtualCameraBase* camera) {
    System().cameras.push_back(camera);
}

void Remove(VirtualCameraBase* camera) {
    std::erase(System().cameras, camera);
}

float Aspect() {
    // A brain that keeps its width on a squarer screen shows the picture of a wider one, and shots aim for that.
    float aspect = ScreenSize().x / ScreenSize().y;
    for (const CameraBrain* brain : System().brains) aspect = std::max(aspect, brain->narrowestAspect);
    return aspect;
}

float ScreenHeight() {
    return ScreenSize().y;
}

}  // namespace CameraRigs
}  // namespace NORV
