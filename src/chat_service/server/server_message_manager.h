#pragma once

#include "chat_service/common/endpoints.h"

namespace NORV::Chat::Server {

/// Hands each unnamed request to its manager, with the user of the connection that it came on.
class ServerMessageManager final : public ChatBase {
private:
    void OnCreate() override;
    void OnUnnamedMessage(ClientId client, BufferReader& reader);
};

}  // namespace NORV::Chat::Server
