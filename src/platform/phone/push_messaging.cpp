#include "platform/phone/push_messaging.h"

#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/base/main_thread.h"
#include "platform/base/text.h"
#include "platform/scene/data_asset.h"

namespace NORV::PushMessaging {
namespace {

class PushState : public DataAsset {
public:
    Multicast<const std::string&> tokenReceived;
    Multicast<const std::string&> messageReceived;

    std::string Token() {
        const Files::Path file = Files::DataFolder() / "push_token";
        std::string token = Trim(Files::Read(file).value_or(""));
        if (token.empty()) {
            token = Crypto::ToHex(Crypto::RandomBytes(32));
            Files::WriteAtomically(file, token, Files::Access::OwnerOnly);
        }
        return token;
    }
};

PushState& State() {
    return DataAssets::Get<PushState>();
}

void Complete(Action<const TaskResult&> done) {
    MainThread::Post({&State(), [done] { done(TaskResult{}); }});
}

}  // namespace

Multicast<const std::string&>& TokenReceived() {
    return State().tokenReceived;
}

Multicast<const std::string&>& MessageReceived() {
    return State().messageReceived;
}

void SubscribeAsync(const std::string&, Action<const TaskResult&> done) {
    Complete(done);
}

void RequestPermissionAsync(Action<const TaskResult&> done) {
    Complete(done);
}

void GetTokenAsync(Action<const std::string&> done) {
    PushState& state = State();
    MainThread::Post({&state, [&state, done] {
                          const std::string token = state.Token();
                          done(token);
                          state.tokenReceived(token);
                      }});
}

}  // namespace NORV::PushMessaging
