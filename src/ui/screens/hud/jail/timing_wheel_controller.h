#pragma once
/// The lock game's wheel: a pointer turns clockwise about a dial, and a tap counts when it lies inside the lit arc.
/// Enough hits before the time runs out win; each miss speeds the pointer up and, while time is left above a floor,
/// takes some away. The rules are plain functions of the wheel's configuration, which a test can call.
///
///     wheel->StartGame(config);          // asks the configuration for the speed of this try, then runs
///     wheel->OnTap();                    // from the touch area over the dial

#include "core/data/sound_assets.h"
#include "gameplay/career/data/jail_mini_game.h"
#include "platform/base/random.h"
#include "platform/scene/component.h"

namespace NORV {
class Image;
class RectTransform;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class MiniGameView;

/// A row of marks, of which the first few are lit.
class SegmentedProgressBar : public Component {
public:
    Color emptyColor;
    Color claimedColor;

    /// Builds `amount` marks, all lit when `claimed`.
    void Init(int amount, bool claimed);
    /// Lights mark `count`; 0 lights none.
    void SetClaimedElement(int count);
    int Count() const { return static_cast<int>(m_SegmentedElements.size()); }
    int Claimed() const;

protected:
    void OnDisable() override { Clear(); }

private:
    void Clear();

    std::vector<Ref<Image>> m_SegmentedElements;
};

class TimingWheelController : public Component {
public:
    Ref<RectTransform> pointer;
    /// Draws the lit arc.
    Ref<Image> targetZoneImage;
    Ref<Text> hitsText;
    Ref<Text> timerText;
    Ref<Image> timerProgressBar;
    Ref<SegmentedProgressBar> claimedProgressBar;
    Ref<MiniGameView> miniGameView;
    /// Ticks while a game runs, and answers each tap.
    SoundEvent miniGameSoundEvent{MiniGameSounds::Wheel};

    static float AngularDistance(float pointerAngle, float centreAngle) {
        return MiniGameRound::AngularDistance(pointerAngle, centreAngle);
    }
    static bool IsHit(float pointerAngle, float centreAngle, float halfSize) {
        return MiniGameRound::IsHit(pointerAngle, centreAngle, halfSize);
    }
    static float TimeAfterMiss(float remaining, const TimingWheelConfig& config) {
        return MiniGameRound::TimeAfterMiss(remaining, config);
    }

    void StartGame(const TimingWheelConfig& config);
    void OnTap();
    bool IsRunning() const { return m_IsRunning; }
    int Hits() const { return m_Round ? m_Round->Hits() : 0; }
    float RemainingTime() const;
    float DegreesPerSecond() const { return m_Round ? static_cast<float>(m_Round->DegreesPerSecond()) : 0; }
    /// Clockwise from the top, in [0, 360).
    float PointerAngle() const { return m_Round ? m_Round->PointerAngle() : 0; }
    float TargetCenterAngle() const { return m_Round ? m_Round->Target().centre : 0; }
    float TargetHalfAngle() const { return m_Round ? m_Round->Target().halfSize : 0; }
    /// When each tap of the running or last game came, in seconds since its pointer started.
    std::vector<double> TapSeconds() const { return m_Round ? m_Round->TapSeconds() : std::vector<double>(); }

protected:
    void OnFrame() override;
    /// A screen closed before its game began must not leave the wheel ticking.
    void OnDisable() override;

private:
    void OnSpeed(float turnsPerMinute);
    void DrawTarget();
    void RefreshHits();
    void RefreshTimer();
    void End(bool won);
    void PlayTapSound(bool isHit);
    Routine ResetTapSound();

    std::optional<TimingWheelConfig> m_Config;
    /// The rules of the game under way, dealt by the server's seed.
    std::optional<MiniGameRound> m_Round;
    bool m_IsRunning = false;
    RoutineHandle m_TapSoundReset;
};

}  // namespace NORV::Velkor
