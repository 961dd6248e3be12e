#pragma once

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

/// The realtime client, idle until it is asked to connect, and the view that belongs to every game server.
void AddRealtimeClient(Scene& scene);

}  // namespace NORV::Velkor
