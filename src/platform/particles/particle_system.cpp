/*
 * Simulates particles on the CPU and draws them as quads that face the camera. Each late frame,
 * Simulate moves the living ones in Advance and then lets RunEmitter add new ones through Spawn,
 * which fixes their random values for life. LookOf derives size, colour and sheet frame from age
 * whenever they are needed, and Submit builds one mesh from these looks. Positions are in the
 * world or relative to the object, depending on settings.worldSpace, and the code that reads them
 * must heed that.
 */
#include "platform/particles/particle_system.h"

#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace NORV {
namespace {

constexpr Vector3 EarthGravity{0, -9.81f, 0};
/// A longer move in one frame is a jump, which leaves no particles along its way.
constexpr float LongestStride = 20;
/// Particles fade as the camera comes within this many of their sizes, so that one puff never fills the screen.
constexpr float NearFadeSizes = 1.2f;

// Picks a tile from left to right and top to bottom, while v counts from the bottom. With 4 x 2
// tiles and half a life gone, the frame is 0.5 * 8 = 4: column 0 of the second row, so the rect
// starts at (0, 0). The remainder makes timed playback start over after the last tile.
Rect SheetFrame(const ParticleSettings& settings, float age, float lifeShare) {
    const Vector2Int tiles = glm::max(settings.sheetTiles, 1);
    const int count = tiles.x * tiles.y;
    const int frame =
        int(settings.sheetFramesPerSecond > 0 ? age * settings.sheetFramesPerSecond : lifeShare * count) % count;
    const Vector2 size = 1.f / Vector2(tiles);
    return {frame % tiles.x * size.x, 1 - (frame / tiles.x + 1) * size.y, size.x, size.y};
}

// `right` and `up` span the whole quad, as the corners lie half of each away from the centre.
void AddQuad(MeshData& mesh, const ParticleLook& look, Vector3 right, Vector3 up) {
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
        mesh.positions.push_back(look.position + right * (corner.x - 0.5f) + up * (corner.y - 0.5f));
        mesh.uv.push_back(look.uv.Min() + look.uv.Size() * corner);
        // The height above the place of birth, which the ground fade goes by.
        mesh.uv2.emplace_back(mesh.positions.back().y - look.birthHeight, 0);
        mesh.colors.push_back(ToColor32(look.color));
    }
    for (const uint32_t corner : {0, 1, 2, 0, 2, 3}) mesh.subMeshes[0].push_back(first + corner);
}

}  // namespace

void ParticleSystem::OnCreate() {
    castShadows = receiveShadows = false;
    // The lowest bit is set because the generator in Pick would stay at zero forever.
    m_RandomState = InstanceId() * 2654435761u | 1;
    if (materials.empty()) SetMaterial(ParticleMaterial(Textures::SoftSpot()));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (settings.playOnEnable) Start();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    m_IsPlaying = false;
    m_Particles.clear();
}

void ParticleSystem::OnLateFrame() {
    // A stopped system goes on being simulated until its last particle has died.
    if (HasLife()) Simulate((settings.unscaledTime ? Time::UnscaledDelta() : Time::Delta()) * settings.simulationSpeed);
}

void ParticleSystem::Start() {
    if (std::exchange(m_IsPlaying, true)) return;
    // Negative until the delay is over; RunEmitter emits nothing before it passes zero.
    m_RunTime = -settings.startDelay;
    m_Owed = 0;
    // Otherwise the way moved since the last play would count as a stride.
    m_LastPosition.reset();
}

void ParticleSystem::Play() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) system->Start();
}

void ParticleSystem::Stop(ParticleStop how) {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) system->m_IsPlaying = false;
    if (how == ParticleStop::Clear) Clear();
}

void ParticleSystem::Clear() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) system->m_Particles.clear();
}

void ParticleSystem::Emit(int count) {
    Emit(count, settings.worldSpace ? Object().Position() : Vector3(0));
}

void ParticleSystem::Emit(int count, Vector3 point) {
    for (int i = 0; i < count; ++i) Spawn(point, 0);
}

void ParticleSystem::Simulate(float seconds) {
    // Also keeps RunEmitter from dividing by zero while time stands still.
    if (seconds <= 0) return;
    // Goes first, because new particles are born with their share of this step already behind
    // them.
    Advance(seconds);
    if (m_IsPlaying) RunEmitter(seconds);
}

void ParticleSystem::Advance(float seconds) {
    // Removes those that would reach their lifetime in this step, so the ones that are moved stay
    // below it.
    std::erase_if(m_Particles,
                  [&](const LiveParticle& particle) { return particle.age + seconds >= particle.lifetime; });
    const Vector3 gravity =
        (settings.worldSpace ? EarthGravity : Object().InverseTransformDirection(EarthGravity)) * settings.gravity;
    // Exponential, so that the loss does not depend on the frame rate: a drag of 1 leaves about
    // 37% after a second, in one step or in sixty.
    const float kept = std::exp(-settings.drag * seconds);
    for (LiveParticle& particle : m_Particles) {
        particle.age += seconds;
        particle.velocity = (particle.velocity + (gravity + particle.force) * seconds) * kept;
        if (particle.speedLimit > 0) particle.velocity = ClampLength(particle.velocity, particle.speedLimit);
        // Drift is added apart from the velocity, so gravity, drag and the speed limit leave it
        // alone.
        particle.position += (particle.velocity + particle.drift) * seconds;
        particle.rotation += particle.spin * seconds;
    }
}

void ParticleSystem::RunEmitter(float seconds) {
    const Vector3 position = Object().Position();
    // The first step after Start has no last position and yields a stride of zero.
    Vector3 stride = position - std::exchange(m_LastPosition, position).value_or(position);
    if (Length(stride) > LongestStride) stride = {};
    m_Velocity = stride / seconds;

    const float from = m_RunTime;
    m_RunTime += seconds;
    if (m_RunTime <= 0) return;
    const bool hasRunOut = m_RunTime >= settings.duration;
    if (settings.emissionEnabled) {
        // The part of this step that lies after the delay and, without looping, before the end.
        // With a duration of 1, a step from 0.9 to 1.1 counts 0.1 seconds, or 0.2 when looping.
        const float activeTime =
            (settings.loop ? m_RunTime : std::min(m_RunTime, settings.duration)) - std::max(from, 0.f);
        // Fractions carry over: at 10 a second and steps of 0.04 seconds, 0.4, 0.8 and 1.2 are
        // owed, so the third step emits one and keeps 0.2.
        m_Owed = Clamp(m_Owed + settings.rateOverTime * activeTime + settings.rateOverDistance * Length(stride), 0,
                       settings.maxParticles);
        // The small addition keeps a sum such as 0.99999 from being rounded down to none.
        const int count = static_cast<int>(m_Owed + 1e-4f);
        m_Owed -= count;
        // Born at moments spread over the frame, so that a fast emitter leaves a trail and not a row of clumps.
        for (int i = 0; i < count; ++i) {
            const float ago = float(i) / count;
            Spawn(settings.worldSpace ? position - stride * ago : Vector3(0), seconds * ago);
        }
        for (const ParticleBurst& burst : settings.bursts) {
            // A step across the end also covers the start of the next run. With a duration of 1
            // and a run time of 1.1, a burst at 0.05 is due now; the next step starts from 0.1 and
            // would miss it.
            const bool isDueInNextRun = settings.loop && burst.time + settings.duration < m_RunTime;
            if ((burst.time >= from && burst.time < m_RunTime) || isDueInNextRun) Emit(burst.count);
        }
    }
    if (!hasRunOut) return;
    m_IsPlaying = settings.loop;
    // Keeps the overshoot, so 1.1 goes on at 0.1 and loops do not drift. A duration of zero would
    // make fmod return NaN.
    m_RunTime = settings.duration > 0 ? std::fmod(m_RunTime, settings.duration) : 0;
}

// A xorshift step, of which the upper 24 bits become a fraction from 0 up to but not including 1;
// a float holds that many bits exactly.
float ParticleSystem::Pick(MinMax range) {
    m_RandomState ^= m_RandomState << 13;
    m_RandomState ^= m_RandomState >> 17;
    m_RandomState ^= m_RandomState << 5;
    return LerpUnclamped(range.min, range.max, (m_RandomState >> 8) / float(1 << 24));
}

Vector3 ParticleSystem::Pick(Vector3 min, Vector3 max) {
    return {Pick({min.x, max.x}), Pick({min.y, max.y}), Pick({min.z, max.z})};
}

void ParticleSystem::PickFromShape(Vector3& offset, Vector3& direction) {
    const float turn = Pick({0, 2 * Pi});
    const Vector3 outwards(std::cos(turn), std::sin(turn), 0);
    // The root spreads points evenly over the disc: a quarter of them fall within half the radius,
    // which has a quarter of the area.
    const float spread = std::sqrt(Pick({0, 1}));
    offset = outwards * spread * settings.radius;
    switch (settings.shape) {
        case EmitterShape::Cone: {
            // Uses the same spread as the offset, so particles from the rim lean out the most and
            // those from the centre go straight.
            const float lean = settings.coneAngle * DegToRad * spread;
            direction = Axis::Forward * std::cos(lean) + outwards * std::sin(lean);
            break;
        }
        case EmitterShape::Sphere: {
            // An even z, with the circle that belongs to it, gives directions spread evenly over
            // the sphere.
            const float z = Pick({-1, 1});
            direction = outwards * std::sqrt(1 - z * z) + Axis::Forward * z;
            offset = direction * spread * settings.radius;
            break;
        }
        case EmitterShape::Circle:
            direction = outwards;
            break;
        case EmitterShape::Box:
            // A unit cube, which shapeScale turns into the box; the radius has no effect here.
            offset = Pick(Vector3(-0.5f), Vector3(0.5f));
            direction = Axis::Forward;
            break;
    }
    offset *= settings.shapeScale;
}

void ParticleSystem::Spawn(Vector3 origin, float age) {
    // When full, new particles are dropped without notice, and those alive are kept.
    if (ParticleCount() >= settings.maxParticles) return;
    Vector3 offset, direction;
    PickFromShape(offset, direction);
    // World-space particles take on the object's rotation once, at birth; the others keep turning
    // with the object.
    const Quaternion rotation = settings.worldSpace ? Object().Rotation() : Quaternion();
    const Vector3 inherited = settings.worldSpace ? m_Velocity * settings.inheritVelocity : Vector3(0);
    const size_t shades = settings.palette.size();
    const Color shade = shades == 0 ? Colors::White : settings.palette[size_t(Pick({0, float(shades)})) % shades];
    // The lifetime is held above zero because LookOf divides by it.
    m_Particles.push_back(
        {.position = origin + rotation * offset,
         .velocity = rotation * direction * Pick(settings.speed) * settings.speedMultiplier + inherited,
         .drift = Pick(settings.velocityMin, settings.velocityMax),
         .force = Pick(settings.forceMin, settings.forceMax),
         .color = settings.color * shade,
         .age = age,
         .lifetime = std::max(Pick(settings.lifetime) * settings.lifetimeMultiplier, 1e-4f),
         .size = Pick(settings.size) * settings.sizeMultiplier,
         .rotation = Pick(settings.rotation),
         .spin = Pick(settings.spin),
         .speedLimit = Pick(settings.speedLimit),
         .birthHeight = origin.y});
    // Moves a particle born earlier in the frame to where its velocity has taken it since.
    m_Particles.back().position += m_Particles.back().velocity * age;
}

ParticleLook ParticleSystem::LookOf(const LiveParticle& particle) const {
    const float share = particle.age / particle.lifetime;
    Color color = particle.color * Lerp(Colors::White, settings.endTint, share);
    // With the default 0.1 and 0.5, alpha is half at a share of 0.05, full from 0.1 to 0.5 and
    // half again at 0.75. The tests avoid a division by zero.
    if (settings.fadeIn > 0) color.a *= Clamp01(share / settings.fadeIn);
    if (settings.fadeOut > 0) color.a *= Clamp01((1 - share) / settings.fadeOut);
    // Growth is fast at first: with an endSize of 4, half a life gives 0.5 * 1.5 = 0.75 of the
    // way, so 3.25 times the start size.
    return {particle.position,
            particle.velocity + particle.drift,
            particle.size * Lerp(1, settings.endSize, share * (2 - share)),
            particle.rotation,
            color,
            SheetFrame(settings, particle.age, share),
            particle.birthHeight};
}

std::vector<ParticleLook> ParticleSystem::Particles() const {
    std::vector<ParticleLook> looks;
    looks.reserve(m_Particles.size());
    for (const LiveParticle& particle : m_Particles) looks.push_back(LookOf(particle));
    return looks;
}

Bounds ParticleSystem::LocalBounds() const {
    if (m_Particles.empty()) return {};
    Vector3 min(Infinity), max(-Infinity);
    for (const LiveParticle& particle : m_Particles) {
        // The full size and not half of it, which leaves room for the corners of a turned quad.
        const float reach = particle.size * std::max(settings.endSize, 1.f);
        min = glm::min(min, particle.position - reach);
        max = glm::max(max, particle.position + reach);
    }
    return Bounds::FromCorners(min, max);
}

Bounds ParticleSystem::WorldBounds() const {
    // World-space positions need no transform, so the local bounds already are the world's.
    return settings.worldSpace && !m_Particles.empty() ? LocalBounds() : Renderer::WorldBounds();
}

void ParticleSystem::Submit(const Camera& camera, std::vector<DrawItem>& items) {
    if (m_Particles.empty() || drawnByCanvas) return;
    const SceneObject& eye = camera.Object();
    std::vector<ParticleLook> looks = Particles();
    for (ParticleLook& look : looks) {
        if (settings.worldSpace) break;
        look.position = Object().TransformPoint(look.position);
        look.velocity = Object().TransformDirection(look.velocity);
        // Takes the scale from the x axis alone, so uneven scaling does not distort particles.
        look.size *= std::abs(Object().WorldScale().x);
    }
    const Vector3 eyePosition = eye.Position(), forward = eye.Forward(), right = eye.Right(), up = eye.Up();
    auto depthOf = [&](const ParticleLook& look) { return glm::dot(look.position - eyePosition, forward); };
    // Farthest first, so that nearer particles blend over those behind them.
    std::ranges::sort(looks, std::greater(), depthOf);

    MeshData quads;
    quads.subMeshes.emplace_back();
    for (ParticleLook& look : looks) {
        // At size 1, a particle is invisible up to a depth of 0.6 * 1.2 = 0.72 and full from 1.6 *
        // 1.2 = 1.92. Those behind the camera come out at zero and are skipped below.
        if (!camera.orthographic) look.color.a *= Clamp01(depthOf(look) / (look.size * NearFadeSizes) - 0.6f);
        if (look.color.a < 0.01f) continue;
        // Only motion across the view stretches a particle. At size 0.1, speed 10 and a stretch of
        // 0.05, the quad is 0.1 + 0.5 = 0.6 long and 0.1 wide, and points along the motion instead
        // of following its rotation.
        const Vector3 motion = ProjectOnPlane(look.velocity, forward) * settings.stretch;
        const float turn = look.rotation * DegToRad;
        const Vector3 along =
            Length(motion) > 1e-4f ? Normalized(motion) : right * std::cos(turn) + up * std::sin(turn);
        AddQuad(quads, look, along * (look.size + Length(motion)), Cross(forward, along) * look.size);
    }
    if (!m_Mesh) m_Mesh = Mesh::Create();
    m_Mesh->Replace(std::move(quads));
    // The identity matrix, as the corners are in world space already.
    SubmitMesh(*m_Mesh, Matrix4(1), items);
}

MaterialPtr ParticleMaterial(TexturePtr texture, BlendMode blend) {
    MaterialPtr material = Materials::Flat(std::move(texture), blend);
    // Haze is switched on for alpha blending only.
    material->SetFloat("_Haze", blend == BlendMode::Alpha ? 1 : 0);
    return material;
}

}  // namespace NORV
