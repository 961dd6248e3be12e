#pragma once

// The jail's screens, for those who only show them. They belong to ViewLayer::Global.

namespace NORV::Velkor {

/// The lock game, once its try is paid: tap while the turning pointer is in the lit arc.
class MiniGameView;

void RegisterJailViews();

}  // namespace NORV::Velkor
