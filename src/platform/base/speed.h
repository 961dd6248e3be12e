#pragma once

// Speeds. Bodies, wheels and the physics work in metres a second; drivers, tuning, gearboxes and the HUD speak
// kilometres an hour. These are the one place where the two meet.
//
//     body.SetVelocity(Axis::Forward * KmhToMetresPerSecond(120));
//     if (MetresPerSecondToKmh(Length(body.Velocity())) > 80) ...

namespace NORV {

inline constexpr float KmhPerMetrePerSecond = 3.6f;

constexpr float MetresPerSecondToKmh(float metresPerSecond) {
    return metresPerSecond * KmhPerMetrePerSecond;
}

constexpr float KmhToMetresPerSecond(float kmh) {
    return kmh / KmhPerMetrePerSecond;
}

}  // namespace NORV
