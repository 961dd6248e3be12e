/*
 * Carries typed payloads over messages of limited size. On sending, DataSerializer puts a type
 * index before the encoded value and SplitRpcMessage cuts the result into messages;
 * RpcMessageAssembler joins them again and decodes. Large payloads have their own split and
 * assembler, which return raw bytes with a type number. Both assemblers keep unfinished messages
 * by id and limit how many may be open.
 */
#include "realtime/rpc/payloads.h"

#include <boost/mp11.hpp>

namespace NORV::RealtimeMultiplayer {
namespace {

constexpr size_t MaxOpenMessages = 16;
constexpr double TimeoutSeconds = 10;

constexpr size_t FragmentCount(size_t bytes, size_t fragmentBytes) {
    // Rounds up: 250 bytes in fragments of 100 need 3, and 0 bytes need 0.
    return (bytes + fragmentBytes - 1) / fragmentBytes;
}

constexpr int MaxMessageFragments = FragmentCount(DataSerializer::MaxFragmentedPackedDataSize, MaxPackageSize);
constexpr int MaxLargeFragments =
    FragmentCount(CustomizedRpcConfig::MaxPayloadSize, CustomizedRpcConfig::MaxFragmentSize);

void DropOldestIfCrowded(auto& messages) {
    // Sixteen unfinished messages may stay; a seventeenth makes the first one in the map go.
    if (messages.size() <= MaxOpenMessages) return;
    Log::Warning("RPC messageId={0} dropped: too many messages are incomplete", messages.begin()->first);
    messages.erase(messages.begin());
}

}  // namespace

std::string DataSerializer::Serialize(const TypedPayload& payload) {
    // One byte is kept back for the type index that goes in front.
    const auto encode = [](const auto& value) { return Encode(value, MaxFragmentedPackedDataSize - 1); };
    return static_cast<char>(payload.index()) + std::visit(encode, payload);
}

std::optional<TypedPayload> DataSerializer::DeSerialize(std::string_view bytes) {
    DataStreamReader reader(bytes);
    const auto index = reader.Read<uint8_t>();
    // This must come before mp_with_index, which requires an index within range.
    if (index >= std::variant_size_v<TypedPayload>) {
        Log::Error("No serializer registered for index {0}", index);
        return std::nullopt;
    }
    const auto decode = [&](auto position) -> std::optional<TypedPayload> {
        // The position arrives as a compile-time constant, so the number read at run time selects
        // the type to decode: index 2 gives the third alternative.
        return Decode<std::variant_alternative_t<position, TypedPayload>>(reader.Rest());
    };
    std::optional<TypedPayload> payload = boost::mp11::mp_with_index<std::variant_size_v<TypedPayload>>(index, decode);
    if (!payload) Log::Warning("The payload of index {0} cannot be read", index);
    return payload;
}

std::vector<RpcMessage> SplitRpcMessage(uint16_t messageId, std::string_view serializedPayload) {
    std::vector<RpcMessage> messages(FragmentCount(serializedPayload.size(), MaxPackageSize));
    for (size_t index = 0; index < messages.size(); ++index) {
        RpcMessage& message = messages[index];
        message.MessageId = messageId;
        message.Payload.Append(serializedPayload.substr(index * MaxPackageSize, MaxPackageSize));
        // A payload that fits into one message keeps the default type and no fragment numbers, so
        // the assembler decodes it directly.
        if (messages.size() == 1) break;
        message.Type = RpcType::FragmentReliable;
        // Numbers start at 1, as AddFragment expects: three messages carry 1/3, 2/3 and 3/3.
        message.FragmentInfo = {static_cast<uint8_t>(index + 1), static_cast<uint16_t>(messages.size())};
    }
    return messages;
}

std::optional<TypedPayload> RpcMessageAssembler::Add(const RpcMessage& message) {
    if (message.Type > RpcType::FragmentUnreliable) return std::nullopt;
    // This relies on the order of the enum, where the fragment types come last.
    if (message.Type >= RpcType::FragmentReliable) return AddFragment(message);
    Log::Info("Received message {0}. Payload Length: {1}", message.MessageId, message.Payload.Count());
    return DataSerializer::DeSerialize(message.Payload.Bytes());
}

std::optional<TypedPayload> RpcMessageAssembler::AddFragment(const RpcMessage& fragment) {
    const auto [index, total] = fragment.FragmentInfo;
    // A total of 0 is refused too, since no index can be both at least 1 and at most 0.
    if (total > MaxMessageFragments || index < 1 || index > total) {
        Log::Warning("Fragment {0}/{1} of message {2} dropped", index, total, fragment.MessageId);
        return std::nullopt;
    }
    auto& pieces = m_Fragments[fragment.MessageId];
    // Pieces are stored by number, so a repeated fragment replaces its earlier copy and is not
    // counted twice.
    pieces[index] = fragment.Payload.Bytes();
    if (pieces.size() < total) {
        DropOldestIfCrowded(m_Fragments);
        return std::nullopt;
    }
    std::string bytes;
    for (const auto& [position, piece] : pieces) bytes += piece;
    // The entry goes before decoding, so a message that cannot be read leaves nothing behind.
    m_Fragments.erase(fragment.MessageId);
    Log::Info("Reassembled message {0}. Payload Length: {1}", fragment.MessageId, bytes.size());
    return DataSerializer::DeSerialize(bytes);
}

std::vector<LargePayloadFragmentRpc> SplitLargePayload(int32_t messageId, uint8_t payloadType, std::string_view bytes) {
    using namespace CustomizedRpcConfig;
    if (bytes.size() > MaxPayloadSize) {
        Log::Error("RPC payload too large:  {0} bytes (max {1})", bytes.size(), MaxPayloadSize);
        return {};
    }
    const int32_t total = FragmentCount(bytes.size(), MaxFragmentSize);
    std::vector<LargePayloadFragmentRpc> fragments;
    for (int32_t index = 0; index < total; ++index) {
        // The index counts from 0 here, unlike the fragment numbers of SplitRpcMessage.
        fragments.push_back({messageId, total, index, payloadType});
        fragments.back().rpcData.Append(bytes.substr(index * MaxFragmentSize, MaxFragmentSize));
    }
    return fragments;
}

std::optional<LargePayload> LargePayloadAssembler::Add(const LargePayloadFragmentRpc& fragment, double now) {
    // The fragment is processed before the timeout check, so a last fragment that comes late still
    // completes a message that has not been dropped yet.
    std::optional<LargePayload> payload = ProcessFragment(fragment, now);
    DropOverdue(now);
    DropOldestIfCrowded(m_Messages);
    return payload;
}

std::optional<LargePayload> LargePayloadAssembler::ProcessFragment(const LargePayloadFragmentRpc& fragment,
                                                                   double now) {
    const RpcReassemblyData first{fragment.totalFragments, 0, now, {fragment.payloadType}};
    // Only the first fragment of an id creates the entry. Its total, time and payload type hold
    // for the whole message; later fragments add only bytes.
    const auto entry = m_Messages.try_emplace(fragment.messageId, first).first;
    RpcReassemblyData& message = entry->second;
    // Bytes are joined in the order of arrival, so the fragments must be delivered in order.
    message.payload.bytes += fragment.rpcData.Bytes();

    std::optional<LargePayload> complete;
    if (message.totalFragments < 1 || message.totalFragments > MaxLargeFragments ||
        message.payload.bytes.size() > CustomizedRpcConfig::MaxPayloadSize) {
        Log::Warning("RPC messageId={0} dropped: {1} fragments, {2} bytes", fragment.messageId, message.totalFragments,
                     message.payload.bytes.size());
    } else if (++message.receivedFragments < message.totalFragments) {
        // Only an unfinished message keeps its entry. A refused one and a complete one both go on
        // to the erase, and the refused one returns nothing.
        return std::nullopt;
    } else {
        complete = std::move(message.payload);
    }
    m_Messages.erase(entry);
    return complete;
}

// The time is that of the first fragment, and later ones do not extend it: a message begun at 100
// is dropped once the clock passes 110.
void LargePayloadAssembler::DropOverdue(double now) {
    // The oldest come first.
    while (!m_Messages.empty() && now - m_Messages.begin()->second.timeReceived > TimeoutSeconds) {
        const auto& [id, message] = *m_Messages.begin();
        // The names refer into the map entry, so the log must come before the erase.
        Log::Warning("RPC messageId={0} timed out. Received {1}/{2} fragments", id, message.receivedFragments,
                     message.totalFragments);
        m_Messages.erase(m_Messages.begin());
    }
}

}  // namespace NORV::RealtimeMultiplayer
