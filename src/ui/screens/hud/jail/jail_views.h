#pragma once

// The jail's screens, for those who only show them.

namespace NORV::Velkor {

/// The sentence and the way out, of ViewLayer::Gameplay.
class JailView;

/// The lock game of ViewLayer::Global, once its try is paid: tap while the turning pointer is in the lit arc.
class MiniGameView;

void RegisterJailViews();

}  // namespace NORV::Velkor
