// Every decoder of the realtime protocol that needs no connection. The first byte chooses one: a record's id, or one
// of the forms below.
// links: realtime platform_base
#include "realtime/data/service_records.h"
#include "realtime/rpc/connection_request.h"
#include "realtime/rpc/frame.h"
#include "realtime/rpc/payloads.h"
#include "realtime/rpc/rpc_serializer_utility.h"
#include "realtime/rpc/stream_forms.h"

namespace {

using namespace NORV;
using namespace NORV::RealtimeMultiplayer;

// Aborts instead of returning, so that the fuzzer records the input as a crash.
void Require(bool condition) {
    if (!condition) std::abort();
}

// All reads share one reader and go on even after the bytes run out, so the values must be finite
// for short input too.
void ReadValues(std::string_view bytes) {
    DataStreamReader reader(bytes);
    for (const auto precision : {NetworkPrecision::Medium, NetworkPrecision::UltraLow}) {
        Require(std::isfinite(glm::length(DataStreamUtility::ReadQuaternion(reader, precision))));
        Require(IsFinite(DataStreamUtility::ReadVector(reader, precision)));
    }
    RpcSerializerUtility::DeserializeObject<OrderedMap<std::string, std::vector<Vector3>>>(reader);
}

// The position in this table decides which first byte reaches a form, so reordering or adding
// entries changes what saved inputs exercise. Most entries drop the result: the decoder just has
// to survive.
constexpr void (*OtherForms[])(std::string_view) = {
    [](std::string_view bytes) { Frame::Parse(bytes); },
    [](std::string_view bytes) { DataSerializer::DeSerialize(bytes); },
    [](std::string_view bytes) { Decode<ListGameRoomsResponse>(bytes); },
    [](std::string_view bytes) { Decode<ListGamePlayersAdvancedResponse>(bytes); },
    [](std::string_view bytes) { ConnectionRequest::DeserializeFromBytes(bytes); },
    [](std::string_view bytes) {
        // The input serves as both message and key; unshuffling with the same key must give back
        // the very same bytes.
        Require(ConnectionRequest::UnShuffleBytes(ConnectionRequest::ShuffleBytes(bytes, bytes), bytes) == bytes);
    },
    [](std::string_view bytes) { FixedListSerializer::Deserialize(bytes); },
    [](std::string_view bytes) { NetworkPlayer().SetCustomPropertiesFromBytes(bytes); },
    [](std::string_view bytes) { ClientUpdate::Parse(bytes); },
    [](std::string_view bytes) {
        // Bytes that do not decode become a default record, so unpacking runs on every input.
        UnpackSpeedCameras(Decode<SpeedCameraDataRpc>(bytes).value_or(SpeedCameraDataRpc()));
    },
    ReadValues,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    DataStreamReader input({reinterpret_cast<const char*>(data), size});
    const size_t choice = input.Read<uint8_t>();
    // Record ids start at 1. Zero and whatever lies above the last id go to the other forms,
    // wrapped round the table: 0 picks Frame::Parse.
    if (choice < 1 || choice > AllRecordTypes().size()) {
        OtherForms[choice % std::size(OtherForms)](input.Rest());
        return 0;
    }
    const RecordType& type = AllRecordTypes()[choice - 1];
    // Unreadable bytes give nothing and are fine. Once rewritten, a record must be stable: a
    // second rewrite has to succeed and yield the same bytes, or the run aborts.
    if (const std::optional<std::string> clean = type.rewrite(input.Rest())) Require(type.rewrite(*clean) == clean);
    return 0;
}
