#pragma once

// The names by which the car's components ask for their sounds.

namespace NORV::Velkor {

namespace CarSoundBanks {
/// Always loaded; loading it again has its samples made ahead.
inline constexpr char Common[] = "Car Common";
inline constexpr char Collision[] = "Car Collision";
inline constexpr char Nitrous[] = "Car Nitrous";
}  // namespace CarSoundBanks

namespace CarSounds {
inline constexpr char TireNoise[] = "event:/Car/Tyre Noise";
inline constexpr char Wind[] = "event:/Car/Wind";
inline constexpr char Transmission[] = "event:/Car/Transmission";
inline constexpr char Nitrous[] = "event:/Car/Nitrous";
inline constexpr char Burble[] = "event:/Car/Backfire Burble";
inline constexpr char Bang[] = "event:/Car/Backfire Bang";
inline constexpr char LimiterBang[] = "event:/Car/Backfire Limiter";
inline constexpr char IndicatorTik[] = "event:/Car/Indicator Tik";
inline constexpr char IndicatorTok[] = "event:/Car/Indicator Tok";
inline constexpr char Collision[] = "event:/Car/Collision";
inline constexpr char Grind[] = "event:/Car/Grind";
inline constexpr char TireBump[] = "event:/Car/Tyre Bump";
inline constexpr char ChassisImpact[] = "event:/Car/Chassis Impact";
inline constexpr char Siren[] = "event:/Car/Siren";
inline constexpr char SirenBurst[] = "event:/Car/Siren Burst";
inline constexpr char PlainEngine[] = "event:/Car/Plain Engine";
inline constexpr char PlainTurbo[] = "event:/Car/Plain Turbo";
inline constexpr char PlainSupercharger[] = "event:/Car/Plain Supercharger";
inline constexpr char SuperchargerStart[] = "event:/Car/Supercharger Start";
inline constexpr char TunnelSnapshot[] = "snapshot:/Tunnel";
}  // namespace CarSounds

/// Global parameters; 1 is open.
namespace CarSoundParameters {
inline constexpr char EngineLowpass[] = "Engine Lowpass";
inline constexpr char TurboLowpass[] = "Turbo Lowpass";
inline constexpr char SuperchargerLowpass[] = "Supercharger Lowpass";
/// 1 while the car is seen from outside.
inline constexpr char Camera[] = "Camera Type";
}  // namespace CarSoundParameters

}  // namespace NORV::Velkor
