#pragma once

// One control in the place of another, as Upgrade gives way to Cancel.

namespace NORV {
class SceneObject;
}

namespace NORV::Velkor {

/// Seconds for which a control that has just taken another's place takes no tap.
inline constexpr float ReplacedControlGuardSeconds = 0.3f;

/// Hides `outgoing` and shows `incoming`, whose controls take no tap for a moment, so that a quick second tap meant
/// for the one that went does not land on the one that came. Their look does not change meanwhile.
void ReplaceControl(SceneObject& outgoing, SceneObject& incoming);

}  // namespace NORV::Velkor
