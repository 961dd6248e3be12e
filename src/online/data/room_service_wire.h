#pragma once

// What the room service and its clients say to each other, over a datagram connection (platform/net). A message is
// one kind byte and a body: a JSON object with an "op" for requests and events, or the bytes of a view stream.
// docs/protocols.md describes every request and event.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/json.h"

namespace NORV::RoomWire {

inline constexpr uint16_t ProtocolVersion = 1;
/// The largest message either side sends.
inline constexpr size_t MaxMessageBytes = 1 << 16;

enum class Kind : uint8_t {
    /// From a client: a JSON object with "op".
    Request = 1,
    /// From the service: a JSON object with "op".
    Event = 2,
    /// From a client: count u8, then for each of its views id i32, length u16, bytes. From the service to the other
    /// members: the sender's actor i32, then the same.
    Stream = 3,
};

/// Answer codes of failed operations. 0 is success.
namespace Code {
inline constexpr int Ok = 0;
inline constexpr int RoomExists = 32700;
inline constexpr int RoomFull = 32701;
inline constexpr int RoomClosed = 32702;
inline constexpr int RoomNotFound = 32703;
inline constexpr int WrongPassword = 32704;
inline constexpr int BadFilter = 32705;
inline constexpr int NotAllowed = 32706;
inline constexpr int AlreadyInRoom = 32707;
inline constexpr int NotConnected = 32708;
/// Too many wrong passwords for that room: no try counts until the wait is over.
inline constexpr int TooManyTries = 32709;
/// A random join found no room that matches.
inline constexpr int NoMatch = 32760;
}  // namespace Code

/// Where an RPC goes. Buffered ones are kept by the room, in the order sent, for those who join later.
enum class Target : uint8_t { All = 0, Others = 1, MasterClient = 2, AllBuffered = 3, OthersBuffered = 4, Player = 7 };

inline bool IsBuffered(Target target) {
    return target == Target::AllBuffered || target == Target::OthersBuffered;
}

/// The value that stands for a private room's password wherever properties are shown.
inline constexpr std::string_view PasswordMark = "*";
/// The room property that holds the password mark.
inline constexpr std::string_view PasswordKey = "C0";

/// The player property that holds who the player is: the JSON text of an object whose "userId" and "playerName" the
/// service writes from its own record, whatever the client sent.
inline constexpr std::string_view IdentityKey = "onlineUserModel";

/// The room property that lobbies show as the room's players: a JSON text of an object from each member's name to the
/// JSON text of his identity's "extraPayload". The room's master writes it; the service shows it as its own members
/// are.
inline constexpr std::string_view PlayerListKey = "PlayerList";

/// Why the service closed a connection.
/// Full: the service holds as many connections as it takes, and refuses more until one ends.
enum class CloseCode : uint32_t { Ordinary = 1, Malformed = 2, Replaced = 3, Kicked = 4, ServerShutdown = 5, Full = 6 };

/// The view ids of one member run from actor × ViewIdsPerActor + 1.
inline constexpr int ViewIdsPerActor = 1000;

inline int OwnerOfView(int viewId) {
    return viewId / ViewIdsPerActor;
}

inline std::string Encode(Kind kind, const Json& body) {
    std::string bytes(1, static_cast<char>(kind));
    bytes += body.dump();
    return bytes;
}

/// Throws on a message that is not a JSON object of the given kind.
inline Json Decode(Kind kind, std::string_view bytes) {
    if (bytes.empty() || static_cast<Kind>(bytes[0]) != kind) throw std::runtime_error("Unexpected message kind");
    // Bounded in depth, and with no key twice, as every reader of what a client wrote: what is passed on to the
    // other members is what the service read.
    Json body = ParseClientJson(bytes.substr(1));
    if (!body.is_object() || !body.contains("op") || !body["op"].is_string()) {
        throw std::runtime_error("A message without an op");
    }
    return body;
}

}  // namespace NORV::RoomWire
