#pragma once

// The bases of the controller's features. A call object sends the requests of one feature, in the one state that it
// is meant for, and hands the answers to its listeners as posted work.

#include "realtime/client/network_client_controller.h"

namespace NORV::RealtimeMultiplayer {

/// A feature that keeps what the server sends.
class NetworkControllerData : public Owner {
public:
    explicit NetworkControllerData(NetworkClientController& controller) : m_Controller(controller) {}
    virtual ~NetworkControllerData() = default;

    /// Once a tick: takes its records out of the world.
    virtual void Receive() {}

protected:
    ClientWorld& World() const { return m_Controller.World(); }
    void ExecuteOnThread(auto work) { MainThread::Post({this, std::move(work)}); }

    NetworkClientController& m_Controller;
};

class NetworkCalls : public NetworkControllerData {
public:
    NetworkCalls(NetworkClientController& controller, ClientState expectedClientState)
        : NetworkControllerData(controller), m_ExpectedClientState(expectedClientState) {}

    virtual void AddCallbacks(const Ref<INetworkListener>& target) = 0;
    virtual void RemoveCallbacks(const Ref<INetworkListener>& target) = 0;
    /// The next server counts its ids afresh.
    virtual void OnConnectionClosed() {}

protected:
    /// False, and a log line, in any state but the expected one.
    template <class Record>
    bool SendRpc(const Record& record) {
        const ClientState state = m_Controller.GetClientState();
        if (state == m_ExpectedClientState) {
            World().Send(record);
            return true;
        }
        Log::Error("Cannot send RPC {0} when client state is {1}, expected {2}", TypeOfRecord<Record>().FullName(),
                   state, m_ExpectedClientState);
        return false;
    }

    /// For a list of a request: what does not fit is left out, with a log line.
    static void Fill(auto& list, const auto& items) {
        if (!list.AddAll(items)) Log::Error("Only {0} of {1} entries fit the request", list.Count(), items.size());
    }

    bool IsOnGameServer() const { return m_Controller.GetClientState() == ClientState::ConnectedToGameServer; }

    // The lobby and the game share these two answers.
    static void LogKick(const KickPlayerFromGameResponseRpc& answer) {
        Log::Info("Kick player from game response received for playerId: {0}, responseCode: {1}", answer.playerId,
                  answer.responseCode);
    }
    static void LogBan(const BanPlayerInGameResponseRpc& answer) {
        Log::Info("Ban player in game response received: responseCode: {0}", answer.responseCode);
    }

private:
    ClientState m_ExpectedClientState;
};

template <class Callbacks>
class NetworkCallsFor : public NetworkCalls {
public:
    using NetworkCalls::NetworkCalls;

    void AddCallbacks(const Ref<INetworkListener>& target) override { m_Callbacks.Add(target); }
    void RemoveCallbacks(const Ref<INetworkListener>& target) override { m_Callbacks.Remove(target); }

protected:
    template <class Record>
    using Logger = std::type_identity_t<void (*)(const Record&)>;

    /// Later, logs the record and calls the listeners.
    template <class Record>
    void Post(void (Callbacks::*method)(const Record&), const Record& record, Logger<Record> log = nullptr) {
        ExecuteOnThread([this, method, record, log] {
            if (log) log(record);
            m_Callbacks.Invoke(method, record);
        });
    }

    /// Posts every received record of the type that the method takes.
    template <class Record>
    void Relay(void (Callbacks::*method)(const Record&), Logger<Record> log = nullptr) {
        World().template Take<Record>([&](const Record& record) { Post(method, record, log); });
    }

    ListenerList<Callbacks> m_Callbacks;
};

}  // namespace NORV::RealtimeMultiplayer
