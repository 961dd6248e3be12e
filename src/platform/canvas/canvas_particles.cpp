/*
 * Emits, moves and paints small particles that belong to one graphic. Play starts a clock, which
 * OnFrame advances to emit whatever has fallen due, while Emit adds particles directly. OnFrame
 * then moves and ages the particles, drops the expired ones and marks the look as changed so that
 * Paint runs again.
 */
#include "platform/canvas/canvas_particles.h"

#include "platform/canvas/canvas_painter.h"

namespace NORV {
namespace {

constexpr float FastestSpin = 540;
/// Particles fade over this last share of their life.
constexpr float FadingShare = 0.4f;

Vector2 Heading(float degrees) {
    return {std::cos(degrees * DegToRad), std::sin(degrees * DegToRad)};
}

}  // namespace

float CanvasParticles::Draw(Range range) {
    // A generator of its own, so that sparks don't disturb the game's seeded one.
    return Lerp(range.min, range.max, std::generate_canonical<float, 24>(m_Random));
}

void CanvasParticles::Emit(int count, Vector2 point) {
    for (int made = 0; made < count; ++made) {
        const Color color =
            settings.colors.empty() ? Colors::White : settings.colors[m_Random() % settings.colors.size()];
        m_Particles.push_back({point, Heading(Draw(settings.direction)) * Draw(settings.speed), color,
                               Draw(settings.size), 0, Draw(settings.lifetime), Draw({-FastestSpin, FastestSpin})});
    }
}

void CanvasParticles::Play() {
    // Calling this during a run starts the clock over, while live particles stay.
    m_PlayTime = -settings.startDelay;
}

void CanvasParticles::OnEnable() {
    Graphic::OnEnable();
    if (settings.playOnEnable) Play();
}

void CanvasParticles::OnDisable() {
    Stop();
    m_Particles.clear();
}

void CanvasParticles::EmitOverTime(float seconds) {
    // Gives the total due by a time, and the loop emits the difference between two totals, so
    // fractions aren't lost between frames. With a burst of 5 and a rate of 10, 7 are due at 0.25
    // s and 8 at 0.35 s.
    const auto dueBy = [this](float time) {
        return time <= 0 ? 0 : settings.burst + FloorToInt(std::min(time, settings.duration) * settings.rate);
    };
    const float now = *m_PlayTime + seconds;
    const Rect area = Rectangle().LocalRect();
    for (int made = dueBy(*m_PlayTime); made < dueBy(now); ++made) {
        Emit(1, {Draw({area.x, area.Max().x}), Draw({area.y, area.Max().y})});
    }
    // Stored before Stop, which clears it; the other order would revive the run.
    m_PlayTime = now;
    if (now > 0 && (now >= settings.duration || settings.rate <= 0)) Stop();
}

void CanvasParticles::OnFrame() {
    const float seconds = Time::UnscaledDelta();
    if (m_PlayTime) EmitOverTime(seconds);
    if (m_Particles.empty()) return;
    for (Particle& particle : m_Particles) {
        // At a drag of 1.5, a frame of 0.1 s takes 15% of the speed.
        particle.velocity += (settings.gravity - particle.velocity * settings.drag) * seconds;
        particle.position += particle.velocity * seconds;
        particle.age += seconds;
    }
    std::erase_if(m_Particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    // Reached even when the last particle has just expired, so that it vanishes from the picture.
    MarkLookChanged();
}

void CanvasParticles::Paint(CanvasPainter& painter, const Rect&) {
    for (const Particle& particle : m_Particles) {
        // Full until the last 40% of life; at 80% it is 0.2 / 0.4 = 0.5.
        const float fade = Clamp01((1 - particle.age / particle.lifetime) / FadingShare);
        const Color color = particle.color * GetColor() * Colors::White.WithAlpha(fade);
        if (settings.confetti) {
            // Adding 1 to the age gives strips different angles from the start.
            const Vector2 reach = Heading(particle.spin * (particle.age + 1)) * particle.size / 2.0f;
            painter.Stroke(particle.position - reach, particle.position + reach, particle.size / 2, color);
        } else {
            painter.Stroke(particle.position, particle.position, particle.size, color, particle.size / 2);
        }
    }
}

}  // namespace NORV
