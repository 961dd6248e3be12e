/*
 * Looks up a car's sounds by the keys in its settings, and defines how those settings are read
 * from and written to JSON. The lookups by name share one helper that answers an unknown key with
 * an empty value, so a missing sound raises no error here. Skid sounds need a surface and an
 * index, and give null instead.
 */
#include "car/garage/data/car_audio_data.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

template <class Value>
Value ValueOrEmpty(const std::map<std::string, Value>& values, const std::string& key) {
    // Uses find because the map is const, and so that a failed lookup adds no entry.
    const auto found = values.find(key);
    return found == values.end() ? Value{} : found->second;
}

}  // namespace

DEFINE_JSON(EngineRpmLimiterSetting, (),
            (limiterType, enableLimiterBlast, limiterDeviation, limiterAtActive, limiterAtRest));
DEFINE_JSON(CarEngineAudioSettings, (), (engineName, engineVolume, enginePitch, engineAggressiveness));
DEFINE_JSON(CarTurboAudioSettings, (), (name, volume, oneShotVolume, loopVolume, longShotThreshold));
DEFINE_JSON(CarSuperchargerAudioSettings, (), (name, volume, pitch));
DEFINE_JSON(CarAudioCommonSettings, (),
            (carEngineAudioSettings, carTurboAudioSettings, carSuperchargerAudioSettings, carSkidAudioSettings));

EngineAudioData CarAudioData::GetLayeredEngineAudio(const std::string& engineName) const {
    return ValueOrEmpty(layeredEngineAudio, engineName);
}

AssetReference CarAudioData::GetTurboAudio(const std::string& turboName) const {
    return ValueOrEmpty(layeredTurboAudio, turboName);
}

AssetReference CarAudioData::GetSuperchargerAudio(const std::string& superchargerName) const {
    return ValueOrEmpty(layeredSuperchargerAudio, superchargerName);
}

Ref<SoundEvent> CarAudioData::GetTireSkidAudio(SurfaceType surface, int index) const {
    const auto sounds = tireSkidAudio.find(surface);
    // With three sounds for a surface, indices 0 to 2 are valid. The signed size keeps the
    // comparison with an int index free of conversion to unsigned.
    if (sounds == tireSkidAudio.end() || index < 0 || index >= std::ssize(sounds->second)) return nullptr;
    return sounds->second[index];
}

TurboSoundEventData CarTurboSuperchargerAudioData::GetTurboSoundEventData(const std::string& key) const {
    return ValueOrEmpty(turboSoundEventsData, key);
}

SuperchargerSoundEventData CarTurboSuperchargerAudioData::GetSuperchargerSoundEventData(const std::string& key) const {
    return ValueOrEmpty(superchargerSoundEventsData, key);
}

}  // namespace NORV::Velkor
