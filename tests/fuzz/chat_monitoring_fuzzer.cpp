// What a tool sends to the monitoring socket, in pieces whose size the first byte gives.
// links: chat_service platform_net platform_backend_client platform_web platform_scene platform_base
#include "chat_service/server/chat_server_web_socket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using NORV::Chat::Server::MonitoringSession;
    NORV::Log::SetConsoleEnabled(false);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    MonitoringSession session("s");
    for (size_t at = 1; at < size; at += data[0] + 1) session.Receive(input.substr(at, data[0] + 1));
    MonitoringSession::Frames(input);
    return 0;
}
