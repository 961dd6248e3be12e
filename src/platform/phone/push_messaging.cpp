/*
 * Answers each messaging request by posting to the main thread, with the shared PushState as owner
 * of the posted work. Subscribing and asking permission end in the same default result, while a
 * token request also raises the token event.
 */
#include "platform/phone/push_messaging.h"

#include "platform/base/main_thread.h"
#include "platform/phone/device.h"
#include "platform/scene/data_asset.h"

namespace NORV::PushMessaging {
namespace {

class PushState : public DataAsset {
public:
    Multicast<const std::string&> tokenReceived;
    Multicast<const std::string&> messageReceived;

    /// A token that the phone cannot save holds for the run, and each later ask tries again.
    std::string Token() { return Device::KeptRandomId("push_token", 32, m_UnsavedToken, "The push token"); }

private:
    std::string m_UnsavedToken;
};

PushState& State() {
    return DataAssets::Get<PushState>();
}

// The default TaskResult has the status Completed and no errors, so these tasks succeed whatever
// topic was given.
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
                          // The caller gets the token before the event's listeners do, and the
                          // event is raised on each request, not only the first.
                          state.tokenReceived(token);
                      }});
}

}  // namespace NORV::PushMessaging
