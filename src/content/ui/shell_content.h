#pragma once

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

/// The shell's views, the loading backgrounds, the currency icons and the themes.
void RegisterShellContent();

/// The layer above all scenes, with the theme manager, the input blocker and the tap sparks.
void AddGlobalInterface(Scene& scene);
/// The garage's layer.
void AddMainInterface(Scene& scene);

}  // namespace NORV::Velkor
