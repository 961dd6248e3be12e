#pragma once

namespace NORV {
class Scene;
}

namespace NORV::RealtimeMultiplayer {
class NorvRpcMapping;
}

namespace NORV::Velkor {

/// The realtime client, idle until it is asked to connect, and the view that belongs to every game server.
void AddRealtimeClient(Scene& scene);
/// Fills the game's table of view methods, whose places are their ids on the wire and where the game server looks
/// for the calls that it reads; throws if one of those is not at its place.
void AddViewMethods(RealtimeMultiplayer::NorvRpcMapping& mapping);

}  // namespace NORV::Velkor
