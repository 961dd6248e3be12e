#pragma once

// A link of the realtime servers that keeps what each peer was sent, for tests that read a server's answers whole.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "local_services/realtime/connection.h"

namespace NORV::LocalServices {

class RecordingLink : public Link {
public:
    void Send(PeerId peer, std::string_view bytes, Delivery) override { sent[peer].emplace_back(bytes); }
    void Close(PeerId, RealtimeMultiplayer::DisconnectReason) override {}

    /// Every message sent to each peer, in order.
    std::map<PeerId, std::vector<std::string>> sent;
};

}  // namespace NORV::LocalServices
