#pragma once

// What the game can sound like, as data. A feature describes its banks in content/ and registers them once:
//
//     Audio::RegisterBank({.name = "Wind", .events = {{
//         .path = "event:/Ambience/Wind", .bus = Buses::Sfx, .fadeOutSeconds = 0.5f,
//         .parameters = {{.name = "Speed", .seekSpeed = 2}},
//         .layers = {{.clips = {AudioClip("Wind", MakeWind)}, .loops = true,
//                     .controls = {{"Speed", SoundProperty::Volume, {{0, 0.2f}, {1, 1}}}}}}}}});

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace NORV {

inline constexpr std::string_view MasterBus = "bus:/";

using SoundId = std::array<std::uint8_t, 16>;

/// Names an event. The id is derived from the path, so either one finds it.
struct EventReference {
    EventReference() = default;
    EventReference(std::string_view path);
    EventReference(const char* path) : EventReference(std::string_view(path)) {}
    EventReference(const std::string& path) : EventReference(std::string_view(path)) {}

    bool IsNull() const { return path.empty(); }
    bool operator==(const EventReference&) const = default;

    SoundId id{};
    std::string path;
};

/// Each is a factor that is 1 when nothing is changed.
enum class SoundProperty {
    Volume,
    Pitch,
    LowPass,   ///< 1 is open, 0 is fully muffled
    HighPass,  ///< 1 is open, 0 has no bass
};

struct SoundParameter {
    std::string name;
    float initialValue = 0;
    /// Units per second at which a new value is approached; 0 takes it at once.
    float seekSpeed = 0;
};

/// Drives a property from a parameter of the event or, if the event has none of that name, from a global one.
struct SoundControl {
    struct Point {
        float parameter;
        float factor;
    };

    /// Straight lines between the points, level beyond them. Without points the parameter itself is the factor.
    float FactorAt(float value) const;

    std::string parameter;
    SoundProperty property = SoundProperty::Volume;
    std::vector<Point> points{};
};

/// Holds while the parameter is within [from, to].
struct SoundCondition {
    std::string parameter;
    float from = 0;
    float to = 0;
};

struct SoundLayer {
    /// One is drawn each time the layer starts, never the same twice running.
    std::vector<AudioClip> clips;
    bool loops = false;
    float volume = 1;
    float pitch = 1;
    /// The pitch of each start varies by up to this share.
    float pitchSpread = 0;
    float delaySeconds = 0;
    /// The layer starts each time all of these come to hold. A loop fades out when they no longer do.
    std::vector<SoundCondition> conditions{};
    /// How long a loop takes to come and go with its conditions.
    float crossfadeSeconds = 0.15f;
    std::vector<SoundControl> controls{};
};

/// What a snapshot does to a bus, and to those below it, while it plays.
struct BusEffect {
    std::string bus;
    float volume = 1;
    float lowPass = 1;
};

/// An event ends when its last layer has, unless it has a loop or a bus effect: then it plays until it is stopped.
struct SoundEventDefinition {
    std::string path;
    std::string bus{MasterBus};
    bool is3D = false;
    /// Full volume within the first, silent beyond the second; metres.
    float minDistance = 1;
    float maxDistance = 20;
    float dopplerLevel = 0;
    float fadeInSeconds = 0;
    float fadeOutSeconds = 0.1f;
    std::vector<SoundParameter> parameters{};
    std::vector<SoundLayer> layers{};
    std::vector<BusEffect> snapshot{};
};

struct SoundBankDefinition {
    std::string name;
    /// Its events can be played without anyone loading it.
    bool alwaysLoaded = false;
    std::vector<SoundParameter> globalParameters{};
    std::vector<SoundEventDefinition> events{};
};

}  // namespace NORV
