/*
 * Packs a map's speed cameras into the two byte blocks of a single record, and unpacks them again.
 * Both directions treat the blocks as one continuous buffer and handle health, position and angles
 * in the same order.
 */
#include "realtime/data/service_records.h"

#include "realtime/data/data_stream_utility.h"

namespace NORV::RealtimeMultiplayer {
namespace {

constexpr size_t BlockBytes = sizeof(SpeedCameraDataRpc::serializedData1);

}  // namespace

SpeedCameraDataRpc PackSpeedCameras(const std::vector<SpeedCameraBufferElement>& cameras) {
    DataStreamWriter writer(2 * BlockBytes);
    for (const SpeedCameraBufferElement& camera : cameras) {
        writer.Write(camera.health);
        DataStreamUtility::WriteVector(writer, camera.position);
        DataStreamUtility::WriteVector(writer, camera.eulerAngles);
    }
    // A camera takes 25 bytes, so 40 fill 1000 of the 1020. Checking first also keeps the count
    // within the `uint8_t` below.
    if (writer.HasFailedWrites()) throw std::length_error("A map has room for 40 speed cameras");

    const auto count = static_cast<uint8_t>(cameras.size());
    SpeedCameraDataRpc record{.totalBatches = 1, .totalCameras = count, .cameraCount = count};
    std::string bytes = writer.Bytes();
    // Pads with zeros, since both copies read full blocks however few cameras there are.
    bytes.resize(2 * BlockBytes);
    std::copy_n(bytes.begin(), BlockBytes, record.serializedData1.begin());
    std::copy_n(bytes.begin() + BlockBytes, BlockBytes, record.serializedData2.begin());
    return record;
}

std::optional<std::vector<SpeedCameraBufferElement>> UnpackSpeedCameras(const SpeedCameraDataRpc& record) {
    std::string bytes(record.serializedData1.begin(), record.serializedData1.end());
    // The blocks must be joined before reading because a camera can straddle them: the 21st covers
    // bytes 500 to 524, and the first block ends at 509.
    bytes.append(record.serializedData2.begin(), record.serializedData2.end());
    DataStreamReader reader(bytes);
    std::vector<SpeedCameraBufferElement> cameras(record.cameraCount);
    for (SpeedCameraBufferElement& camera : cameras) {
        camera.health = reader.Read<uint8_t>();
        camera.position = DataStreamUtility::ReadVector(reader);
        camera.eulerAngles = DataStreamUtility::ReadVector(reader);
    }
    if (reader.HasFailedReads()) return std::nullopt;
    return cameras;
}

}  // namespace NORV::RealtimeMultiplayer
