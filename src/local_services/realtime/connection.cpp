/*
 * Carries one client's session from approval to closing, and hands out the actor ids by which a
 * roster tells its members apart. Everything sent goes through one check that drops it once the
 * connection is closed. The back-end's record, stored on admission, is what the player's public
 * properties are later built from, so admission has to come before they are set.
 */
#include "local_services/realtime/connection.h"

#include "local_services/backend/play_bounds.h"

namespace NORV::LocalServices {
namespace {

/// The player property that holds the public profile.
constexpr char TagDataProperty[] = "playerTagData";
/// The one that holds the address of the player's picture.
constexpr char AvatarProperty[] = "avatar";

}  // namespace

RealTime RealTimeAfter(double seconds) {
    // Rounds to the nearest millisecond: 0.0126 seconds becomes 13 ms.
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(std::lround(seconds * 1000));
}

void Connection::SendFrame(Rt::FrameKind kind, std::string_view body) const {
    const bool mayBeLost = kind == Rt::FrameKind::Stream || kind == Rt::FrameKind::Clock;
    SendBytes(Rt::Frame{.kind = kind, .time = m_Context.Timestamp(), .body = body}.ToBytes(),
              mayBeLost ? Delivery::Latest : Delivery::Reliable);
}

void Connection::SendBytes(std::string_view frame, Delivery delivery) const {
    if (!m_IsClosed) m_Context.link.Send(m_Peer, frame, delivery);
}

void Connection::Approve(const Rt::InitialConnectionDataRpc& data) {
    // The connection data goes out ahead of the approval frame.
    Send(data);
    SendFrame(Rt::FrameKind::Approved);
    m_IsApproved = true;
    m_Context.link.SetSignedIn(m_Peer, {});
}

void Connection::Refuse(std::string_view cause) {
    // The cause must go first, since nothing is sent after the close.
    Send(Rt::DisConnectedCauseRpc{cause});
    Close(Rt::DisconnectReason::ClosedByRemote);
}

void Connection::Close(Rt::DisconnectReason reason) {
    // The flag is set before the link is told, so a second close does nothing and the first reason
    // stands.
    if (!std::exchange(m_IsClosed, true)) m_Context.link.Close(m_Peer, reason);
}

void Connection::Admit(PlayerRecord record) {
    m_Record = std::move(record);
    // Reads from the stored record because the parameter has just been moved from.
    player = {m_Record.playerId, m_Record.displayName};
}

double Connection::CarMetresPerSecond() const {
    return m_Record.carMetresPerSecond > 0 ? m_Record.carMetresPerSecond : PlayBounds::Game().fastestCarMetresPerSecond;
}

bool Connection::SetProperties(const Rt::FixedList512Bytes& packed) {
    // First, so that nothing the client packs can push them out.
    Rt::TextMap properties{{"careerType", m_Record.careerType}, {"careerRank", std::to_string(m_Record.careerRank)}};
    // An entry that is already there wins, so a packed "careerRank" is ignored.
    for (auto& [key, value] : Rt::FixedListSerializer::Deserialize(packed.Bytes())) properties.try_emplace(key, value);
    // The profile and the picture that the others see are the back-end's, or none when the client showed none or
    // they do not fit.
    const auto tag = properties.find(TagDataProperty);
    if (tag != properties.end() && !m_Record.tagData.empty()) tag->second = m_Record.tagData;
    if (const auto avatar = properties.find(AvatarProperty); avatar != properties.end())
        avatar->second = m_Record.avatarUrl;
    // Each try that overflows the fixed list drops one more entry for good, the profile before the
    // picture. If the last still does not fit, the result is false and the player's earlier data
    // is untouched.
    for (const char* leftOut : {"", TagDataProperty, AvatarProperty}) {
        properties.erase(leftOut);
        try {
            player.extraData = Rt::FixedListSerializer::Serialize<Rt::FixedList512Bytes>(properties);
            return true;
        } catch (const std::length_error&) {
        }
    }
    return false;
}

void Roster::Add(Connection& connection) {
    // Ids run from 1 to 255, so with fewer members than that the search below is sure to find a
    // free one.
    if (m_Members.size() >= UINT8_MAX) throw std::length_error("There is no free actor id");
    do {
        // After 255 comes 255 % 255 + 1 = 1, so 0 is never given. Going on from the last id keeps
        // a freed one out of use until the count comes round.
        m_LastActorId = m_LastActorId % UINT8_MAX + 1;
    } while (Find(m_LastActorId));
    connection.actorId = m_LastActorId;
    connection.joinedElapsed = Clock::Elapsed();
    m_Members.push_back(&connection);
}

Connection* Roster::Find(uint8_t actorId) const {
    const auto found = std::ranges::find(m_Members, actorId, &Connection::actorId);
    return found == m_Members.end() ? nullptr : *found;
}

Connection* Roster::Find(std::string_view playerId) const {
    const auto found = std::ranges::find(m_Members, playerId, &Connection::PlayerId);
    return found == m_Members.end() ? nullptr : *found;
}

}  // namespace NORV::LocalServices
