#include "platform/phone/push_messaging.h"

#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/text.h"
#include "platform/scene/data_asset.h"

namespace NORV::PushMessaging {
namespace {

class PushState : public DataAsset {
public:
    Multicast<const std::string&> tokenReceived;
    Multicast<const std::string&> messageReceived;

    /// A token that the phone cannot save holds for the run, and each later ask tries again.
    std::string Token() {
        const Files::Path file = Files::DataFolder() / "push_token";
        std::string token = m_UnsavedToken.empty() ? Trim(Files::Read(file).value_or("")) : m_UnsavedToken;
        if (!token.empty() && m_UnsavedToken.empty()) return token;
        if (token.empty()) token = Crypto::ToHex(Crypto::RandomBytes(32));
        if (const std::error_code fault = Files::TryWriteAtomically(file, token, Files::Access::OwnerOnly)) {
            if (m_UnsavedToken.empty())
                Log::Warning("The push token holds until the game closes, for {} cannot be written: {}", file.string(),
                             fault.message());
            m_UnsavedToken = token;
        } else {
            m_UnsavedToken.clear();
        }
        return token;
    }

private:
    std::string m_UnsavedToken;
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
