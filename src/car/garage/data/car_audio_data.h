#pragma once
/// How a car sounds: the levels and keys in its catalogue item, and the assets that turn the keys into sounds.

#include <map>

#include "car/data/car_basics.h"
#include "platform/audio/sound_definition.h"
#include "platform/scene/catalogue.h"

namespace NORV {
class SoundEvent;
}

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(RpmLimiterType, RpmBased, CurveBase)

struct EngineRpmLimiterSetting {
    RpmLimiterType limiterType = RpmLimiterType::RpmBased;
    bool enableLimiterBlast = false;
    float limiterDeviation = 0;  ///< 0.7 to 0.99
    float limiterAtActive = 0;   ///< 1 to 100
    float limiterAtRest = 0;
};
DECLARE_JSON(EngineRpmLimiterSetting);

struct CarEngineAudioSettings {
    std::string engineName;
    float engineVolume = 0;
    float enginePitch = 0;
    float engineAggressiveness = 0;
};

struct CarTurboAudioSettings {
    /// Empty without a turbo.
    std::string name;
    float volume = 0;
    float oneShotVolume = 0;
    float loopVolume = 0;
    float longShotThreshold = 0;
};

struct CarSuperchargerAudioSettings {
    /// Empty without a supercharger.
    std::string name;
    float volume = 0;
    float pitch = 0;
};

struct CarAudioCommonSettings {
    CarEngineAudioSettings carEngineAudioSettings;
    CarTurboAudioSettings carTurboAudioSettings;
    CarSuperchargerAudioSettings carSuperchargerAudioSettings;
    /// Which of a surface's skid sounds the car makes.
    std::map<SurfaceType, int> carSkidAudioSettings;
};
DECLARE_JSON(CarAudioCommonSettings);

/// Templates of one engine's sound object.
struct EngineAudioData {
    AssetReference highQualityEngine;
    AssetReference medQualityEngine;
    AssetReference lowQualityEngine;
};

/// An unknown key gives empty references.
class CarAudioData : public DataAsset {
public:
    EngineAudioData GetLayeredEngineAudio(const std::string& engineName) const;
    AssetReference GetTurboAudio(const std::string& turboName) const;
    AssetReference GetSuperchargerAudio(const std::string& superchargerName) const;
    /// Null when the surface has no such sound.
    Ref<SoundEvent> GetTireSkidAudio(SurfaceType surface, int index) const;

    /// The global sound parameter that carries the active camera type.
    std::string globalCameraParameter;
    std::map<std::string, EngineAudioData> layeredEngineAudio;
    std::map<std::string, AssetReference> layeredTurboAudio;
    std::map<std::string, AssetReference> layeredSuperchargerAudio;
    std::map<SurfaceType, std::vector<Ref<SoundEvent>>> tireSkidAudio;
};

/// The loops of one engine: idle, on and off the throttle in each rev band, the limit and the aggressive layer.
struct CarEngineAudioData {
    EventReference idleEvent;
    EventReference idleLowOnEvent, idleLowOffEvent;
    EventReference lowOnEvent, lowOffEvent;
    EventReference lowMedOnEvent, lowMedOffEvent;
    EventReference medOnEvent, medOffEvent;
    EventReference medHighOnEvent, medHighOffEvent;
    EventReference highOnEvent, highOffEvent;
    EventReference veryHighOnEvent, veryHighOffEvent;
    EventReference maxRpmEvent;
    EventReference aggressivenessOnEvent, aggressivenessOffEvent;
};

struct TurboSoundEventData {
    EventReference turboLoopEvent;
    EventReference maxRpmLoopEvent;
    EventReference longShotEvent;
    EventReference shortShotEvent;
};

struct SuperchargerSoundEventData {
    EventReference chargerOnLoopEvent;
    EventReference chargerOffLoopEvent;
};

/// An unknown key gives empty references.
class CarTurboSuperchargerAudioData : public DataAsset {
public:
    TurboSoundEventData GetTurboSoundEventData(const std::string& key) const;
    SuperchargerSoundEventData GetSuperchargerSoundEventData(const std::string& key) const;

    std::map<std::string, TurboSoundEventData> turboSoundEventsData;
    std::map<std::string, SuperchargerSoundEventData> superchargerSoundEventsData;
};

}  // namespace NORV::Velkor
