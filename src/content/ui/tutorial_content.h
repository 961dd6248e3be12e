#pragma once

namespace NORV::Velkor {

/// The tutorial's overlay and the portraits of those who speak in it.
void RegisterTutorialContent();

}  // namespace NORV::Velkor
