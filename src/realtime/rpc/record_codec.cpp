/*
 * Turns records and payloads into bytes and back by walking the field lists given here and in
 * record_table.inc, so one list settles both directions. Encode and Decode reach this code through
 * Wire, which picks a Form for the outermost type and hands it to a FieldWriter or FieldReader;
 * nested values keep that form. The table is included several times with a different RECORD macro,
 * to describe the records, choose their forms, build the type list and instantiate Wire. A change
 * to a Put overload needs the matching change in Get, as the bytes carry no field names or tags.
 */
#include "realtime/rpc/record_codec.h"

#include <bit>
#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include "realtime/data/connection_records.h"
#include "realtime/data/lobby_records.h"
#include "realtime/data/room_records.h"
#include "realtime/data/service_records.h"
#include "realtime/data/wanted_records.h"
#include "realtime/rpc/reserved_records.h"

namespace NORV::RealtimeMultiplayer {

// The order of the fields in a list is their order on the wire, so moving a name changes the
// protocol.
#define RECORD(id, form, Name, fields) BOOST_DESCRIBE_STRUCT(Name, (), fields)
#include "realtime/rpc/record_table.inc"
#undef RECORD

// What records and payloads hold. These take the form of whatever holds them.
BOOST_DESCRIBE_STRUCT(NetworkPlayerData, (), (playerId, nickName, extraData))
BOOST_DESCRIBE_STRUCT(GameRoomBasicData, (),
                      (gameId, gameName, playerCount, maxPlayers, gameMode, environment, gameRoomType, ownerPlayerId,
                       isImLeader))
BOOST_DESCRIBE_STRUCT(HitPointData, (), (totalHitPoints, stars))
BOOST_DESCRIBE_STRUCT(ChallengeModeNetworkData, (),
                      (challengeModeType, participantIds, startTime, challengeMaxDurationInSeconds, networkSeed))
BOOST_DESCRIBE_STRUCT(RpcFragmentInfo, (), (fragmentIndex, totalFragments))
BOOST_DESCRIBE_STRUCT(RoomOptions, (), (isVisible, isOpen, maxPlayers, playerTtl, emptyRoomTtl))
BOOST_DESCRIBE_STRUCT(RoomProperty, (), (roomSearchingKeys, customRoomProperty))
BOOST_DESCRIBE_STRUCT(RoomComponent, (), (roomName, masterPlayerId, currentPlayerCount, roomOptions, roomProperty))
BOOST_DESCRIBE_STRUCT(RoomQueryItem, (), (key, value, queryOperator, queryGateOperator))
BOOST_DESCRIBE_STRUCT(RoomSearchQuery, (), (queryItems))
BOOST_DESCRIBE_STRUCT(ListGamePlayersAdvancedResponse, (),
                      (statusCode, ownerPlayerId, leadersIds, playersIds, playersNames))
BOOST_DESCRIBE_STRUCT(ListGameRoomsResponse, (), (games))

namespace {

enum class Form {
    /// A bool is 32 bits, and a list's count has as many raw bits as its capacity needs.
    Standard,
    /// A bool is a byte, and so is a count, except that of a run of bytes. Surplus entries are read and dropped.
    Plain,
    /// As Plain, but every count is 16 bits.
    Listing,
};

// Types without a description need a Put and a Get of their own, as the three room answers below
// have.
template <class T>
concept Described = boost::describe::has_describe_members<T>::value;

template <class T>
using FieldsOf = boost::describe::describe_members<T, boost::describe::mod_public>;

/// The one field that does not always travel is a view call's player.
template <class Record>
bool Travels(const Record& record, const void* field) {
    // The test is made at compile time, so records without an rpcTarget pay nothing for it.
    if constexpr (requires { record.rpcTarget; }) {
        // Fields are told apart by address. The reader asks this of a half-filled record, so
        // rpcTarget has to stand before targetPlayerId in the table; otherwise its default value
        // would decide.
        return field != &record.targetPlayerId || record.rpcTarget == RpcTarget::Player;
    }
    return true;
}

class FieldWriter {
public:
    FieldWriter(DataStreamWriter& stream, Form form) : m_Stream(stream), m_Form(form) {}

    void Put(WireNumber auto number) { m_Stream.Write(number); }
    void Put(bool flag) { m_Form == Form::Standard ? Put(uint32_t{flag}) : Put(uint8_t{flag}); }
    void Put(const Vector3& vector) { PutAll(vector.x, vector.y, vector.z); }

    // No length is written: both sides know Size from the type.
    template <size_t Size>
    void Put(const std::array<uint8_t, Size>& block) {
        m_Stream.WriteBytes({reinterpret_cast<const char*>(block.data()), Size});
    }

    template <size_t Capacity>
    void Put(const FixedString<Capacity>& text) {
        m_Stream.WriteSized(text.View());
    }

    template <class T, int Capacity>
    void Put(const FixedList<T, Capacity>& list) {
        // Outside the Standard form, a list of bytes goes out as one sized run. In Standard it
        // takes the general path, with a bit count and then the items one by one.
        if constexpr (std::is_same_v<T, uint8_t>) {
            if (m_Form != Form::Standard) return m_Stream.WriteSized(list.Bytes());
        }
        PutCount(list.Count(), Capacity);
        for (const T& item : list) Put(item);
    }

    void Put(const PropertyDictionary& properties) {
        PutCount(properties.Count(), PropertyDictionary::Capacity);
        for (const auto& [key, value] : properties) PutAll(key, value);
    }

    void Put(const std::vector<GameRoomBasicData>& games) {
        PutCount(games.size(), UINT16_MAX);
        for (const GameRoomBasicData& game : games) Put(game);
    }

    // Nested records come back through this overload with the same m_Form, so a bool in an inner
    // record is as wide as one in the outer record.
    template <Described Record>
    void Put(const Record& record) {
        boost::mp11::mp_for_each<FieldsOf<Record>>([&](auto field) {
            if (Travels(record, &(record.*field.pointer))) Put(record.*field.pointer);
        });
    }

    // No count of players is written on its own. The reader takes it from the room's
    // currentPlayerCount, so a copy of the room gets the real size first: with three entries in
    // roomPlayers it says 3, whatever the room said before.
    void Put(const RoomJoinSuccessRpc& answer) {
        RoomComponent room = answer.roomComponent;
        room.currentPlayerCount = answer.roomPlayers.size();
        PutAll(answer.isRoomCreated, answer.isRoomResumed, room);
        for (const auto& [actorId, player] : answer.roomPlayers) PutAll(actorId, player);
    }

    void Put(const RoomPlayerListRpc& list) {
        PutCount(list.roomPlayers.size(), UINT8_MAX);
        for (const auto& [actorId, player] : list.roomPlayers) PutAll(actorId, player);
    }

    // The count is one byte, so of 300 rooms the first 255 are sent and the rest are left out.
    // Each room carries just its searchable properties, not the whole RoomProperty.
    void Put(const RoomSearchResultRpc& result) {
        const size_t count = std::min<size_t>(result.roomComponents.size(), UINT8_MAX);
        PutCount(count, UINT8_MAX);
        for (const RoomComponent& room : std::span(result.roomComponents).first(count)) {
            PutAll(room.roomName, room.masterPlayerId, room.currentPlayerCount, room.roomOptions,
                   SearchableOf(room.roomProperty));
        }
    }

private:
    // Keeps the properties that the room names as searching keys. A key without a value in
    // customRoomProperty is skipped, so the result can be shorter than the key list.
    static PropertyDictionary SearchableOf(const RoomProperty& property) {
        PropertyDictionary searchable;
        for (const FixedString32Bytes& key : property.roomSearchingKeys) {
            FixedString128Bytes value;
            if (property.customRoomProperty.TryGetValue(key, value)) searchable.Add(key, value);
        }
        return searchable;
    }

    // A fold over the comma operator runs from left to right, so the arguments are written in the
    // order given.
    void PutAll(const auto&... fields) { (Put(fields), ...); }

    // In Standard form the width must hold the capacity itself, not just the last index: a
    // capacity of 8 takes 4 bits, one of 7 takes 3. The reader derives the same width, so changing
    // a list's capacity can change the wire format.
    void PutCount(size_t count, unsigned capacity) {
        if (m_Form == Form::Standard) return m_Stream.WriteRawBits(count, std::bit_width(capacity));
        m_Form == Form::Plain ? m_Stream.Write<uint8_t>(count) : m_Stream.Write<uint16_t>(count);
    }

    DataStreamWriter& m_Stream;
    Form m_Form;
};

/// Fills empty values.
class FieldReader {
public:
    FieldReader(DataStreamReader& stream, Form form) : m_Stream(stream), m_Form(form) {}

    template <WireNumber T>
    void Get(T& number) {
        number = m_Stream.Read<T>();
    }
    // The forms differ on odd values: in Standard any number but 0 is true, while in the others a
    // byte of 2 reads as false.
    void Get(bool& flag) { flag = m_Form == Form::Standard ? Next<uint32_t>() != 0 : Next<uint8_t>() == 1; }
    void Get(Vector3& vector) { GetAll(vector.x, vector.y, vector.z); }

    template <size_t Size>
    void Get(std::array<uint8_t, Size>& block) {
        std::ranges::copy(m_Stream.ReadBytes(Size), block.begin());
    }

    template <size_t Capacity>
    void Get(FixedString<Capacity>& text) {
        text = m_Stream.ReadSized(Capacity);
    }

    template <class T, int Capacity>
    void Get(FixedList<T, Capacity>& list) {
        if constexpr (std::is_same_v<T, uint8_t>) {
            if (m_Form != Form::Standard) return list.Append(m_Stream.ReadSized(Capacity));
        }
        // The item is read before Add is called, so entries beyond the capacity still move the
        // stream on and the next field starts in the right place.
        Repeat(GetCount(Capacity), [&] { list.Add(Next<T>()); });
    }

    void Get(PropertyDictionary& properties) {
        Repeat(GetCount(PropertyDictionary::Capacity), [&] {
            // The key needs a statement of its own. As two arguments of one call, key and value
            // could be read in either order.
            const auto key = Next<FixedString32Bytes>();
            properties.Add(key, Next<FixedString128Bytes>());
        });
    }

    void Get(std::vector<GameRoomBasicData>& games) {
        Repeat(GetCount(UINT16_MAX), [&] { Get(games.emplace_back()); });
    }

    template <Described Record>
    void Get(Record& record) {
        boost::mp11::mp_for_each<FieldsOf<Record>>([&](auto field) {
            if (!Travels(record, &(record.*field.pointer))) return;
            // The path serves the error text in GetCount. When that throws, the name is not taken
            // off again, which does no harm because the reader is given up with it.
            m_Path.Add(field.name);
            Get(record.*field.pointer);
            m_Path.RemoveAt(m_Path.Count() - 1);
        });
    }

    // The room must be read before the players, since its currentPlayerCount says how many follow.
    void Get(RoomJoinSuccessRpc& answer) {
        GetAll(answer.isRoomCreated, answer.isRoomResumed, answer.roomComponent);
        GetPlayers(answer.roomComponent.currentPlayerCount, answer.roomPlayers);
    }

    void Get(RoomPlayerListRpc& list) { GetPlayers(GetCount(UINT8_MAX), list.roomPlayers); }

    // Mirrors the shortened room that the writer sends: the searchable properties land in
    // customRoomProperty, and roomSearchingKeys stays empty.
    void Get(RoomSearchResultRpc& result) {
        Repeat(GetCount(UINT8_MAX), [&] {
            RoomComponent& room = result.roomComponents.emplace_back();
            GetAll(room.roomName, room.masterPlayerId, room.currentPlayerCount, room.roomOptions,
                   room.roomProperty.customRoomProperty);
        });
    }

private:
    template <class T>
    T Next() {
        T value{};
        Get(value);
        return value;
    }

    void GetAll(auto&... fields) { (Get(fields), ...); }

    /// A count from the network is believed only as long as there are bytes for it.
    void Repeat(size_t count, const auto& readOne) {
        // With a count of 200 but bytes for two entries, the third read fails and the loop ends.
        // The incomplete third entry may stay in the container, but Decode then drops the whole
        // value.
        for (size_t done = 0; done < count && !m_Stream.HasFailedReads(); ++done) readOne();
    }

    void GetPlayers(size_t count, RoomPlayerData& players) {
        Repeat(count, [&] {
            // Read ahead of the assignment, because C++ evaluates the right side of an assignment
            // first and would otherwise take the player before its id. A repeated id overwrites
            // the earlier player.
            const auto actorId = Next<uint8_t>();
            players[actorId] = Next<NetworkPlayerData>();
        });
    }

    size_t GetCount(unsigned capacity) {
        if (m_Form != Form::Standard) return m_Form == Form::Plain ? Next<uint8_t>() : Next<uint16_t>();
        // The bits can say more than the list holds: a capacity of 4 takes 3 bits, so a 6 can
        // arrive, and it throws. Decode turns the exception into an empty result; a direct caller
        // of Wire::Read sees it.
        const size_t count = m_Stream.ReadRawBits(std::bit_width(capacity));
        if (count <= capacity) return count;
        throw std::runtime_error(
            fmt::format("Error while deserialize fixed list field .{}. The decoded length is ({}) that is invalid. "
                        "The list holds {} elements. The data is misaligned or corrupt.",
                        fmt::join(m_Path, "."), count, capacity));
    }

    DataStreamReader& m_Stream;
    Form m_Form;
    /// The names of the fields being read, outermost first.
    FixedList<const char*, 8> m_Path;
};

// The specialisations must come before Wire's functions are instantiated below, as a template may
// not be specialised after its first use.
template <class T>
constexpr Form FormOf = Form::Plain;
template <>
constexpr Form FormOf<ListGamePlayersAdvancedResponse> = Form::Listing;
template <>
constexpr Form FormOf<ListGameRoomsResponse> = Form::Listing;

#define RECORD(id, form, Name, fields) \
    template <>                        \
    constexpr Form FormOf<Name> = Form::form;
#include "realtime/rpc/record_table.inc"
#undef RECORD

// Bytes after the last field do not survive, since Decode ignores them. A record too long for
// Encode's buffer throws std::length_error here instead of giving nothing.
template <class Record>
std::optional<std::string> Rewrite(std::string_view bytes) {
    const std::optional<Record> record = Decode<Record>(bytes);
    return record ? std::optional(Encode(*record)) : std::nullopt;
}

constexpr RecordType RecordTypes[] = {
#define RECORD(id, form, Name, fields) {id, #Name, &Rewrite<Name>},
#include "realtime/rpc/record_table.inc"
#undef RECORD
};

}  // namespace

template <class T>
void Wire<T>::Write(DataStreamWriter& writer, const T& value) {
    // The form belongs to the outermost type: a GameRoomBasicData by itself is Plain, but inside a
    // ListGameRoomsResponse it is written as Listing.
    FieldWriter(writer, FormOf<T>).Put(value);
}

template <class T>
void Wire<T>::Read(DataStreamReader& reader, T& value) {
    // Lists and dictionaries are filled by adding, so old entries would otherwise stay in front of
    // the new ones.
    value = {};
    FieldReader(reader, FormOf<T>).Get(value);
}

// The assertion keeps the ids gapless and in order: id 5 must sit at index 4, or the build stops.
// Wire's functions are defined only in this file, so other files can link against a type only if
// it is instantiated here.
#define RECORD(number, form, Name, fields)               \
    static_assert(RecordTypes[number - 1].id == number); \
    template struct Wire<Name>;                          \
    template <>                                          \
    const RecordType& TypeOfRecord<Name>() {             \
        return RecordTypes[number - 1];                  \
    }
#include "realtime/rpc/record_table.inc"
#undef RECORD

// Payloads have no record id and so no row in the table. A new payload type needs its own line
// here.
template struct Wire<NetworkPlayerData>;
template struct Wire<GameRoomBasicData>;
template struct Wire<RoomComponent>;
template struct Wire<RoomOptions>;
template struct Wire<RoomProperty>;
template struct Wire<RoomSearchQuery>;
template struct Wire<RoomQueryItem>;
template struct Wire<RoomJoinSuccessRpc>;
template struct Wire<RoomPlayerListRpc>;
template struct Wire<RoomSearchResultRpc>;
template struct Wire<RpcFragmentInfo>;
template struct Wire<ListGamePlayersAdvancedResponse>;
template struct Wire<ListGameRoomsResponse>;

// The span points to a constant array that lasts as long as the program, so it can be kept.
std::span<const RecordType> AllRecordTypes() {
    return RecordTypes;
}

// ClientMessageRpcCommand keeps its bare name, MiniMapRequestRpc gets the Server namespace, and
// the other names get Common.
std::string RecordType::FullName() const {
    if (name.ends_with("MessageRpcCommand")) return std::string(name);
    return fmt::format("Norv.RealtimeMultiplayer.{}.{}", name == "MiniMapRequestRpc" ? "Server" : "Common", name);
}

}  // namespace NORV::RealtimeMultiplayer
