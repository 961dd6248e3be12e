/*
 * Names the settings that pass through JSON; a field added to ChatServerSettings stays out of the
 * file until listed here.
 */
#include "chat_service/data/chat_server_settings.h"

#include "platform/base/json_record.h"

namespace NORV::Chat::Server {

DEFINE_JSON(ChatServerSettings, (),
            (listenAddress, useLocalIp, serverSecret, serverVersion, monitoringSecret, monitoringPort, backendUrl,
             backendSocket, titleSecret, titleName, clientSilenceSeconds, lineRate, storeReserveBytes,
             storeCrowdedBytes));

}  // namespace NORV::Chat::Server
