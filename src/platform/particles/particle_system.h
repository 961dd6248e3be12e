#pragma once

// Smoke, sparks and confetti. The settings are plain and may be changed while the system runs; particles that are
// already alive keep what they started with.
//
//     auto smoke = object.AddComponent<ParticleSystem>();
//     smoke->settings = {.lifetime = {1, 2}, .size = {0.5f, 0.8f}, .rateOverTime = 30, .endSize = 4};
//     smoke->SetMaterial(ParticleMaterial(Textures::Puff()));
//
// Inside a canvas, set `drawnByCanvas` and draw Particles() there.

#include "platform/render/renderer.h"

namespace NORV {

/// Each particle gets a random value between the two.
struct MinMax {
    constexpr MinMax(float value = 0) : min(value), max(value) {}
    constexpr MinMax(float min, float max) : min(min), max(max) {}

    float min;
    float max;
};

/// Cone and box send particles along the object's forward axis; sphere and circle (in the xy plane) send them outwards.
enum class EmitterShape { Cone, Sphere, Circle, Box };

struct ParticleBurst {
    float time = 0;  ///< seconds into each run
    int count = 0;
};

struct ParticleSettings {
    float duration = 1;  ///< seconds of one run
    bool loop = true;
    float startDelay = 0;
    bool playOnEnable = true;
    /// Particles stay where they were born when the object moves on.
    bool worldSpace = true;
    bool unscaledTime = false;
    float simulationSpeed = 1;
    int maxParticles = 200;

    MinMax lifetime = 1;  ///< seconds
    MinMax speed = 1;
    MinMax size = 1;
    MinMax rotation = 0;  ///< degrees
    MinMax spin = 0;      ///< degrees a second
    Color color{1, 1, 1, 1};
    /// When not empty, each particle takes one of these times `color`.
    std::vector<Color> palette;
    float lifetimeMultiplier = 1;
    float speedMultiplier = 1;
    float sizeMultiplier = 1;

    bool emissionEnabled = true;
    float rateOverTime = 10;     ///< a second
    float rateOverDistance = 0;  ///< a metre
    std::vector<ParticleBurst> bursts;

    EmitterShape shape = EmitterShape::Cone;
    float radius = 0;
    float coneAngle = 20;   ///< degrees
    Vector3 shapeScale{1};  ///< for a box, its size

    float gravity = 0;  ///< 1 is the earth's
    /// Each particle gets, on each axis, a steady velocity and a steady force between these.
    Vector3 velocityMin{0};
    Vector3 velocityMax{0};
    Vector3 forceMin{0};
    Vector3 forceMax{0};
    float inheritVelocity = 0;  ///< share of the object's own velocity
    MinMax speedLimit = 0;      ///< 0 is none
    float drag = 0;             ///< share of speed lost a second

    float endSize = 1;               ///< times the start size; growth slows down as smoke does
    Color endTint{1, 1, 1, 1};       ///< the colour is multiplied by this at the end of life
    float fadeIn = 0.1f;             ///< share of life
    float fadeOut = 0.5f;            ///< share of life
    float stretch = 0;               ///< seconds of motion that a particle is drawn out over, for sparks
    glm::ivec2 sheetTiles{1, 1};     ///< the picture as a sheet of frames, read like a page
    float sheetFramesPerSecond = 0;  ///< 0 plays the sheet once over a life
};

/// A living particle, as it looks now.
struct ParticleLook {
    Vector3 position;  ///< in the world, or relative to the object where `worldSpace` is off
    Vector3 velocity;
    float size = 0;
    float rotation = 0;  ///< degrees
    Color color;
    Rect uv;
    float birthHeight = 0;
};

enum class ParticleStop { LetLive, Clear };

class ParticleSystem : public Renderer {
public:
    /// These three also reach the systems on child objects. Playing what is already playing changes nothing.
    void Play();
    void Stop(ParticleStop how = ParticleStop::LetLive);
    void Clear();

    /// Adds particles at once, whether playing or not. The point is in the space that particles live in.
    void Emit(int count);
    void Emit(int count, Vector3 point);
    /// Advances by hand.
    void Simulate(float seconds);

    bool IsPlaying() const { return m_IsPlaying; }
    /// Playing, or particles are left.
    bool HasLife() const { return m_IsPlaying || !m_Particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
    std::vector<ParticleLook> Particles() const;

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    void Submit(const Camera& camera, std::vector<DrawItem>& items) override;

    ParticleSettings settings;
    /// Cameras leave it out.
    bool drawnByCanvas = false;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    struct LiveParticle {
        Vector3 position, velocity, drift, force;
        Color color;
        float age, lifetime, size, rotation, spin, speedLimit, birthHeight;
    };

    void Start();
    void Advance(float seconds);
    void RunEmitter(float seconds);
    void Spawn(Vector3 origin, float age);
    void PickFromShape(Vector3& offset, Vector3& direction);
    ParticleLook LookOf(const LiveParticle& particle) const;
    float Pick(MinMax range);
    Vector3 Pick(Vector3 min, Vector3 max);

    std::vector<LiveParticle> m_Particles;
    MeshPtr m_Mesh;
    bool m_IsPlaying = false;
    float m_RunTime = 0;
    float m_Owed = 0;
    std::optional<Vector3> m_LastPosition;
    Vector3 m_Velocity{0};
    uint32_t m_RandomState = 1;
};

/// Unlit, two-sided and hazed with distance. For smoke that rises from the ground, set "_GroundFade": it then thins out
/// over that many metres above where it was born, instead of being cut off by the ground.
MaterialPtr ParticleMaterial(TexturePtr texture, BlendMode blend = BlendMode::Alpha);

}  // namespace NORV
