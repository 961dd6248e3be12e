#pragma once

// The methods that can be called on a view across the network. A method's id is its place in this table, so every
// build adds the same methods in the same order:
//
//     mapping.Add("ShowIdentity", &CareerSync::ShowIdentity);       // void ShowIdentity(std::string, RpcSenderInfo)
//     view->RPC("ShowIdentity", RpcTarget::Others, name);

#include "platform/scene/component.h"
#include "realtime/rpc/rpc_serializer_utility.h"

namespace NORV::RealtimeMultiplayer {

/// As a method's last parameter, it tells who called. Calls inside a room do not know that, and are dropped.
struct RpcSenderInfo {
    uint8_t senderActorId = 0;
};

struct RpcTypeConfig {
    /// Reads the arguments and binds them to the object's component; empty when it has none of that class.
    using Binder = std::function<Action<>(const SceneObject&, DataStreamReader&, std::optional<RpcSenderInfo>)>;

    std::string methodName;
    TypeId methodClassType;
    Binder bind;
};

class NorvRpcMapping {
public:
    template <class Class, class... Parameters>
    void Add(std::string methodName, void (Class::*method)(Parameters...)) {
        const auto bind = [method](const SceneObject& object, DataStreamReader& reader,
                                   [[maybe_unused]] std::optional<RpcSenderInfo> sender) -> Action<> {
            const Ref<Class> component = object.GetComponent<Class>();
            // Braces read the arguments from left to right.
            std::tuple<Ref<Class>, std::decay_t<Parameters>...> call{component,
                                                                     Read<std::decay_t<Parameters>>(reader, sender)...};
            return {component, [method, call = std::move(call)] { std::apply(method, call); }};
        };
        norvRpcTypeMap.push_back({std::move(methodName), TypeId::Of<Class>(), bind});
    }

    std::vector<RpcTypeConfig> norvRpcTypeMap;

private:
    template <class T>
    static T Read(DataStreamReader& reader, std::optional<RpcSenderInfo> sender) {
        if constexpr (std::is_same_v<T, RpcSenderInfo>) {
            if (!sender) throw std::runtime_error("Unsupported type for deserialization: RpcSenderInfo");
            return *sender;
        } else {
            return RpcSerializerUtility::DeserializeObject<T>(reader);
        }
    }
};

}  // namespace NORV::RealtimeMultiplayer
