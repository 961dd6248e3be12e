#pragma once

#include <random>

#include "platform/canvas/graphic.h"

namespace NORV {

/// Sparks and confetti drawn among the other graphics. Distances are canvas units; time is unscaled.
class CanvasParticles final : public Graphic {
public:
    /// Each particle draws a value from between the two.
    struct Range {
        float min = 0, max = 0;
    };

    struct Settings {
        Range lifetime{0.4f, 0.8f};
        Range speed{120, 360};
        Range size{8, 16};
        /// Degrees counter-clockwise from the right.
        Range direction{0, 360};
        Vector2 gravity;
        /// The share of its speed that a particle loses each second.
        float drag = 1.5f;
        /// One of these tints each particle.
        std::vector<Color> colors{Colors::White};
        /// Spinning strips in place of soft dots.
        bool confetti = false;

        /// What Play emits, from all over the rectangle: so many at once, then so many a second for the duration.
        int burst = 0;
        float rate = 0;
        float duration = Infinity;
        float startDelay = 0;
        bool playOnEnable = false;
    };

    Settings settings;

    /// At a point of its own space.
    void Emit(int count, Vector2 point = {});
    void Play();
    /// Live particles run their course.
    void Stop() { m_PlayTime.reset(); }
    bool IsPlaying() const { return m_PlayTime || !m_Particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }

    void Paint(CanvasPainter& painter, const Rect& rect) override;

private:
    struct Particle {
        Vector2 position, velocity;
        Color color;
        float size, age, lifetime, spin;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void EmitOverTime(float seconds);
    float Draw(Range range);

    std::vector<Particle> m_Particles;
    /// Negative during the start delay.
    std::optional<float> m_PlayTime;
    std::minstd_rand m_Random;
};

}  // namespace NORV
