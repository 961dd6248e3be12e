#pragma once

// The decal editor, for those who only show or hide it.

namespace NORV::Velkor {

class CarDecalView;

void RegisterDecalViews();

}  // namespace NORV::Velkor
