#pragma once

namespace NORV::Velkor {

/// Registers the rank badges and the icon of both careers, and lists them in the career assets.
void RegisterCareerBadges();

}  // namespace NORV::Velkor
