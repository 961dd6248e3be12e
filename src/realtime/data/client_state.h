/*
 * Defines the client's states, server kinds and disconnect reasons as enums, each described to
 * Boost.Describe so that generic code can walk the values and their names.
 */
#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace NORV::RealtimeMultiplayer {

BOOST_DEFINE_ENUM_CLASS(ClientState, None, ConnectingToMasterServer, DisconnectingFromMasterServer,
                        ConnectedToMasterServer, DisConnected, ConnectingToGameServer, DisconnectingFromGameServer,
                        ConnectedToGameServer)

BOOST_DEFINE_ENUM_CLASS(ServerConnection, MasterServer, GameServer)

/// How far the one connection underneath has come.
BOOST_DEFINE_ENUM_CLASS(ConnectionState, Unknown, Disconnected, Connecting, Handshake, Approval, Connected)

enum class DisconnectReason : uint8_t {
    ClosedLocally = 0,
    Timeout = 1,
    TooManyAttempts = 2,
    ClosedByRemote = 3,
    BadProtocolVersion = 4,
    InvalidRpc = 5,
    AuthenticationFailure = 6,
    ProtocolError = 7,
    HandshakeTimeout = 100,
    ApprovalFailure = 101,
    ApprovalTimeout = 102,
};
// This enum is described apart from its definition, so a reason added above must be listed here
// too, or lookups through Boost.Describe will not find it.
BOOST_DESCRIBE_ENUM(DisconnectReason, ClosedLocally, Timeout, TooManyAttempts, ClosedByRemote, BadProtocolVersion,
                    InvalidRpc, AuthenticationFailure, ProtocolError, HandshakeTimeout, ApprovalFailure,
                    ApprovalTimeout)

}  // namespace NORV::RealtimeMultiplayer
