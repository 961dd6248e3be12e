#pragma once

namespace NORV::Velkor {

/// The catalogue key of one roadside speed camera.
inline constexpr char SpeedCameraKey[] = "World/SpeedCamera";

/// A speed camera on its pole: a yellow housing with a lens, a body that cars knock about, a charred look for a broken
/// one, and the police's repair zone around its foot.
void RegisterSpeedCamera();

}  // namespace NORV::Velkor
