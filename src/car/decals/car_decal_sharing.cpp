/*
 * Sends party members the addresses of the player's decal pictures, and puts the members' pictures
 * on their garage cars. Outgoing work runs through CheckForDecalUpdateInParty, reached after a
 * cooldown or when a member's car is generated; it queues recipients per surface, then sends a
 * stored link or has an upload started. Incoming addresses go straight to the sender's car, or
 * wait in a cache keyed by player id until OnPartyGarageCarGeneratedEvent reports that car.
 */
#include "backend/data/backend_player.h"
#include "car/decals/car_decal_manager.h"
#include "car/decals/decal_upgrade.h"
#include "car/garage/data/car_events.h"
#include "car/garage/managers/garage_party_cars.h"
#include "platform/base/text.h"
#include "social/data/chat_events.h"
#include "social/data/in_app_chat_service.h"
#include "social/data/party_service.h"

namespace NORV::Velkor {
namespace {

const std::string& OwnId() {
    return Asset<BackendPlayerScriptableData>()->BackendId();
}

// Returns null for a missing car as well as for one without the controller, so callers test only
// the final pointer.
DecalUpgrade* DecalsOf(const Ref<CarProperties>& car) {
    if (!car) return nullptr;
    const auto* looks = car->Object().GetComponent<VisualUpgradeController>().Get();
    return looks ? looks->GetVisualComponent<DecalUpgrade>() : nullptr;
}

/// The garage car of a party member, or nothing while it is not there.
Ref<CarProperties> MemberCar(const std::string& playerId) {
    const auto* entry = Asset<PartyServiceData>()->memberCarConfigs.Find(playerId);
    // Two tests are needed: the id may be missing from the map, or be present with an empty
    // reference.
    return entry && *entry ? (*entry)->GetCarProperties() : nullptr;
}

// Keeps the order and skips ids already held: {A, B} with {B, C} added gives {A, B, C}. A player
// queued twice during one upload therefore stands in the list once.
void Append(std::vector<std::string>& to, const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        if (std::ranges::count(to, id) == 0) to.push_back(id);
    }
}

}  // namespace

void CarDecalManager::AddSharingListeners() {
    Asset<PrivateMessageEvent>()->AddListener(this, &CarDecalManager::OnPrivateMessageReceived);
    Asset<PartyGarageCarGeneratedEvent>()->AddListener(this, &CarDecalManager::OnPartyGarageCarGeneratedEvent);
}

void CarDecalManager::StartPartyCooldown() {
    if (!IsInParty()) return;
    std::vector<std::string> members;
    for (const auto& [playerId, car] : Asset<PartyServiceData>()->memberCarConfigs) {
        if (playerId != OwnId()) members.push_back(playerId);
    }
    // Without other members nothing starts, and a cooldown already running is left alone.
    if (members.empty()) return;
    // A restart replaces both the wait and the member list, so a burst of calls leads to one
    // check, with the members known at the last call.
    if (m_PartyCooldown.IsRunning()) m_PartyCooldown.Stop();
    m_PartyCooldown = StartTask(this, CooldownForUploadingDecalsInParty(std::move(members)));
}

// Takes the list by value because the routine outlives the caller's vector.
Routine CarDecalManager::CooldownForUploadingDecalsInParty(std::vector<std::string> playerIds) {
    co_await Seconds(uploadDecalCooldown);
    CheckForDecalUpdateInParty(playerIds);
}

void CarDecalManager::CheckForDecalUpdateInParty(const std::vector<std::string>& playerIds) {
    if (m_Data->decalLayers.HasAnyLayer()) {
        // Ids join the pending list before the link is tested, so a stored link also reaches those
        // still waiting from an earlier call. With no link they stay queued, and a running upload
        // is not started a second time.
        Append(m_PendingPartyDecalRecipients, playerIds);
        if (!IsBlank(m_Data->uploadedTextureLink)) {
            SendPrivateMessageOfDecal(DecalSystemType::CarBody, m_PendingPartyDecalRecipients,
                                      m_Data->uploadedTextureLink);
            m_PendingPartyDecalRecipients.clear();
        } else if (!m_IsUploadingBody) {
            UploadDecalTexture(true);
        }
    }
    // The window surface has its own list, link and flag, so one surface can be sent while the
    // other still uploads.
    if (m_Data->windowLayers.HasAnyLayer()) {
        Append(m_PendingPartyWindowDecalRecipients, playerIds);
        if (!IsBlank(m_Data->uploadedWindowTextureLink)) {
            SendPrivateMessageOfDecal(DecalSystemType::Window, m_PendingPartyWindowDecalRecipients,
                                      m_Data->uploadedWindowTextureLink);
            m_PendingPartyWindowDecalRecipients.clear();
        } else if (!m_IsUploadingWindow) {
            UploadWindowDecalTexture(true);
        }
    }
}

void CarDecalManager::SendPrivateMessageOfDecal(DecalSystemType system, const std::vector<std::string>& playerIds,
                                                const std::string& address) {
    const Ref<InAppChatService> chat = Asset<InAppChatServiceData>()->Value();
    // One entry, surface name to address, which OnPrivateMessageReceived reads back as a TextMap.
    const std::string customData = Json{{EnumName(system), address}}.dump();
    for (const std::string& playerId : playerIds) {
        Log::Info("Sending Private Message to {0} for {1}", playerId, EnumName(system));
        if (!chat) continue;
        auto message = std::make_shared<RefreshDataPrivateMessage>();
        message->refreshDataType = RefreshDataType::DecalTextureUploaded;
        message->senderId = OwnId();
        message->customData = customData;
        chat->SendPrivateMessage(playerId, message, true);
    }
}

void CarDecalManager::OnPrivateMessageReceived(const ChatMessagePtr& received) {
    // The cast also yields null for an empty pointer, so that case leaves here too.
    const auto* message = dynamic_cast<const RefreshDataPrivateMessage*>(received.get());
    if (!message || message->refreshDataType != RefreshDataType::DecalTextureUploaded) return;
    if (message->senderId.empty() || message->senderId == OwnId()) return;
    const std::optional<TextMap> addresses = TryFromJson<TextMap>(message->customData);
    if (!addresses) return Log::Error("A decal message holds no addresses");
    for (const auto& [name, address] : *addresses) {
        const std::optional<DecalSystemType> system = ParseEnum<DecalSystemType>(name);
        if (!system) {
            Log::Warning("Unknown decal system type: {}", name);
            continue;
        }
        Log::Info("Received {0} decal URL: {1}", name, address);
        // An address from someone outside the party's car list is dropped, not cached.
        if (!Asset<PartyServiceData>()->memberCarConfigs.Find(message->senderId)) continue;
        const bool isWindow = *system == DecalSystemType::Window;
        // A listed member's car may not be there yet. The address then waits, and a newer one for
        // the same surface overwrites it.
        if (DecalUpgrade* decals = DecalsOf(MemberCar(message->senderId))) {
            decals->DownloadTextureAsync(address, isWindow);
        } else {
            (isWindow ? m_CachedWindowDecalPartyUrls : m_CachedBodyDecalPartyUrls)[message->senderId] = address;
        }
    }
}

void CarDecalManager::OnPartyGarageCarGeneratedEvent(const PartyGarageCarGeneratedEventArgs& args) {
    Log::Info("On Party Member Added {}", args.userId);
    if (args.userId == OwnId()) return Log::Info("Returning as the car is generated for self.");
    // A newly updated car means its owner needs this player's decals, so the owner becomes the
    // sole id passed on.
    if (args.isNewlyUpdated) {
        CheckForDecalUpdateInParty({args.userId});
    } else {
        Log::Error("No need to update decal in party as the party car is not newly generated.");
    }
    DecalUpgrade* decals = DecalsOf(args.carProperties);
    for (auto [cache, isWindow] :
         {std::pair{&m_CachedBodyDecalPartyUrls, false}, {&m_CachedWindowDecalPartyUrls, true}}) {
        const auto cached = cache->find(args.userId);
        // Without a decal component the entry stays cached for a later event; it is erased only
        // once its download has been requested.
        if (cached == cache->end() || !decals) continue;
        decals->DownloadTextureAsync(cached->second, isWindow);
        cache->erase(cached);
    }
}

}  // namespace NORV::Velkor
