#pragma once

// The moderation screens, for those who only show or hide them.

#include "social/data/chat_messages.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

class BanView;

enum class BanViewType { BanPopup = 0, BanDetails = 1 };

struct BanViewData : ViewDataContext {
    BanViewType banViewType = BanViewType::BanPopup;
    /// For the popup: the message whose author is to be banned.
    ChatMessagePtr chatMessage;
};

void RegisterModerationViews();

}  // namespace NORV::Velkor
