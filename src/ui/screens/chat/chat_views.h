#pragma once

// The chat screens, for those who only show or hide them.

namespace NORV::Velkor {

class ChatView;

void RegisterChatViews();

}  // namespace NORV::Velkor
