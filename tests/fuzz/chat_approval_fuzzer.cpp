// The payload with which a client asks the chat server to let it in. The secret is one that no input can hold, so
// that the back-end is never asked.
// links: chat_service platform_net platform_backend_client platform_web platform_scene platform_base
#include "chat_service/server/chat_server.h"
#include "platform/base/crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace NORV;
    using namespace NORV::Chat::Server;
    Log::SetConsoleEnabled(false);
    static const Ref<SceneObject> server = [] {
        const Ref<SceneObject> object = SceneObject::Create("Server", false);
        BuildChatServer(*object, {.serverSecret = Crypto::NewGuid()});
        return object;
    }();
    server->GetComponent<ChatServer>()->VerifyConnectionRequest(1, {data, data + size});
    return 0;
}
