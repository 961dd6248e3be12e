/*
 * Compares the edited decal design with the car's saved one, sends it to the backend as a
 * purchase, and uploads the painted textures so that a party can see them. A checkout and a save
 * without one both end in the same purchase request; only the checkout leaves a callback behind,
 * and the presence of that callback decides how a refusal is handled. A successful answer marks
 * the sent layers as applied, stores copies in the saved data and the car, and then starts the
 * uploads if the player is in a party. Each upload runs as its own routine, keeps the returned
 * address and passes it on by private or party message.
 */
#include <cmath>

#include "backend/content/content_manager.h"
#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "car/decals/car_decal_manager.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_saved_data.h"
#include "car/garage/managers/garage_requests.h"
#include "gameplay/missions/data/mission.h"
#include "gameplay/missions/data/mission_actions.h"
#include "social/data/party_service.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

constexpr char Location[] = "CarDecalManager";

bool IsNear(Vector2 a, Vector2 b) {
    const Vector2 difference = a - b;
    // Compares squared lengths, so the limit is a distance of 1e-5. A shift of 0.001 on one axis
    // gives 1e-6, which is above 1e-10 and counts as a move.
    return glm::dot(difference, difference) < 1e-10f;
}

// Leaves `isApplied` out, so a layer that differs from its saved copy only in that mark does not
// count as changed.
bool LayersDiffer(const DecalLayer& a, const DecalLayer& b) {
    if (a.layerOrder != b.layerOrder || !IsNear(a.decalPos, b.decalPos) || !IsNear(a.decalScale, b.decalScale))
        return true;
    if (a.decalId != b.decalId || a.decalCategoryId != b.decalCategoryId ||
        std::abs(a.decalAngle - b.decalAngle) > 1e-4f || a.flipX != b.flipX || a.flipY != b.flipY ||
        a.layerCameraMode != b.layerCameraMode || a.decalSystemType != b.decalSystemType ||
        a.decalRarity != b.decalRarity || a.decalColor != b.decalColor)
        return true;
    const auto* textA = dynamic_cast<const TextDecalLayer*>(&a);
    const auto* textB = dynamic_cast<const TextDecalLayer*>(&b);
    // With one text layer and one that is not, the layers differ. With neither being text,
    // everything they have was compared above and they are equal. Past this line both pointers are
    // valid.
    if (!textA || !textB) return (textA == nullptr) != (textB == nullptr);
    return textA->textContent != textB->textContent || textA->isBold != textB->isBold ||
           textA->isItalic != textB->isItalic || textA->isUnderline != textB->isUnderline ||
           textA->lineSpacing != textB->lineSpacing || textA->characterSpacing != textB->characterSpacing;
}

// Layers are held by pointer, so the marks also reach every other design that shares them, even
// when `design` itself is a copy.
void MarkDecalsAsApplied(DecalDesign& design) {
    for (auto& [side, layers] : design) {
        for (const DecalLayerPtr& layer : layers) layer->isApplied = true;
    }
}

std::string StoredText(const DecalDesign& design) {
    // Fields at their default value are left out of the text, so changing a default in the layer
    // types would change what stored designs mean when they are read back.
    return ToJson(design, {.omitDefaults = true});
}

}  // namespace

// The change test

bool CarDecalManager::CheckForMismatchInSpecifiedLayers(const DecalDesign& edited, const DecalDesign& saved) {
    for (const auto& [side, layers] : edited) {
        const std::vector<DecalLayerPtr>* stored = saved.Find(side);
        // A side that was never saved counts as empty: one edited layer there is a change, an
        // empty list is not.
        if (!stored) {
            if (!layers.empty()) return true;
            continue;
        }
        // Checked before the loop, so that `at(i)` below stays in range. Layers are then compared
        // by position in the list, so swapping two different layers is a change too.
        if (stored->size() != layers.size()) return true;
        for (size_t i = 0; i < layers.size(); ++i) {
            if (LayersDiffer(*layers[i], *stored->at(i))) return true;
        }
    }
    return false;
}

bool CarDecalManager::CheckForMismatch() const {
    const CarConfiguration* car = ShownCar();
    // With no shown car there is nothing to compare against, so `UpdateDecalsData` stops here as
    // well and sends nothing.
    if (!car) return false;
    return CheckForMismatchInSpecifiedLayers(m_Data->decalLayers, car->selectedDecals) ||
           CheckForMismatchInSpecifiedLayers(m_Data->windowLayers, car->selectedWindowDecals);
}

// Buying and saving

void CarDecalManager::OnPurchaseDecals(const Action<bool, const std::string&>& respond) {
    // Must be stored before the call below, which takes it out at once. Unlike `UpdateDecalsData`,
    // this path has no change test, so the checkout always gets its request sent.
    m_PurchaseCompletionCallback = respond;
    PurchaseDecals(m_Data->decalLayers, m_Data->windowLayers);
}

void CarDecalManager::UpdateDecalsData() {
    if (!CheckForMismatch()) return Log::Error("Ignoring update in Decals as no change is found");
    PurchaseDecals(DecalDesign(m_Data->decalLayers), DecalDesign(m_Data->windowLayers));
}

void CarDecalManager::PurchaseDecals(const DecalDesign& body, const DecalDesign& window) {
    // The answer goes to this request's own checkout, once.
    const Action<bool, const std::string&> respond = std::exchange(m_PurchaseCompletionCallback, {});
    const Ref<CarConfiguration> car = Asset<CarConfigurationData>()->Value();
    if (!car) {
        Log::Error("Error in purchasing decals : there is no shown car");
        if (respond) respond(false, "Something went wrong");
        return;
    }
    PurchaseDecalRequest request{
        .characterId = car->characterId, .decalLayers = StoredText(body), .windowDecalLayers = StoredText(window)};
    // A count rather than a flag, since a second request may start before the first is answered.
    // Every later exit of the handler relies on the decrement being its first step.
    ++m_PendingPurchases;
    // The sent designs share their layers with the editor's, so the answer marks what was sent, and no more.
    const auto onAnswer = [this, car, request, body, window,
                           respond](const FunctionAnswer<PurchaseDecalResult>& answer) {
        --m_PendingPurchases;
        if (!answer.Succeeded()) {
            Log::Error("Error in purchasing decals : {}", answer.Message());
            // With no room on the server, the car keeps the design that it holds, and the player is told so in his
            // own words, whether he was checking out or leaving the editor. At the checkout the design stays in the
            // editor for him to change; once he has left it, the car goes back at once to the design that is kept,
            // so that neither the garage nor a game that he joins shows or uploads what was refused.
            if (answer.IsOutOfSpace()) {
                constexpr const char* Words = "Decal Design Not Saved Out Of Space";
                if (respond) return respond(false, Words);
                // The player may have switched cars while waiting; rebuilding then would throw
                // away the canvases of a car that this answer is not about.
                if (ShownCar() == car.Get()) InitializeAppliedDecals();
                return Asset<ShowToastMessageEvent>()->Raise({Words, MessageType::Error});
            }
            if (respond)
                respond(false, answer.IsShortOfFunds() ? ShortOfFundsWords(answer.Message()) : answer.Message());
            return;
        }
        Log::Info("Updated Decal Data Successfully");
        if (!answer.result.updatedCurrency.empty()) ApplyBalances(answer.result.updatedCurrency, Location);
        // The captured designs are const inside the lambda, hence the copies. They still point to
        // the same layers, so marking them marks the editor's layers too. This comes before
        // `SaveDesign`, so that the deep copies are taken from layers already marked.
        DecalDesign paidBody = body, paidWindow = window;
        MarkDecalsAsApplied(paidBody);
        MarkDecalsAsApplied(paidWindow);
        SaveDesign(car, request.characterId, paidBody, paidWindow);
        // The textures show whichever car is on display, so they are cached only while that is
        // still the character the design was sent for.
        if (ShownCar() && ShownCar()->characterId == request.characterId) CacheTextureFromRenderTexture();
        if (IsInParty()) {
            UploadDecalTexture(false);
            if (IsInParty()) UploadWindowDecalTexture(false);
        }
        if (respond) respond(true, answer.result.errorMessage);
        ReportMissionActions<ApplyDecalsMissionAction>(1);
    };
    CallWrapped<PurchaseDecalResult>(Constant::FunctionPurchaseDecal, request, {this, onAnswer});
}

void CarDecalManager::SaveDesign(const Ref<CarConfiguration>& car, const std::string& characterId,
                                 const DecalDesign& body, const DecalDesign& window) {
    // Written before the car is checked, so the paid design is kept in the saved data even if the
    // car has gone or now belongs to another character.
    CarSavedData& saved = Asset<BackendCharacterData>()->Value()[characterId];
    saved.decalLayers = body.DeepCopy();
    saved.windowDecalLayers = window.DeepCopy();
    if (!car || car->characterId != characterId) return Log::Error("The car of {} is gone", characterId);
    // Deep copies keep the saved design apart from the editor's layers. If they were shared, an
    // edit would change both sides and `CheckForMismatch` would never see it.
    car->selectedDecals = body.DeepCopy();
    car->selectedWindowDecals = window.DeepCopy();
}

// Upload

bool CarDecalManager::IsInParty() const {
    const Asset<PartyServiceData> party;
    return party->Value() && party->Service().IsInParty();
}

void CarDecalManager::UploadDecalTexture(bool sendPrivateMessage) {
    if (!m_Data->decalTexture) return;
    m_BodyUpload =
        StartTask(this, UploadBodyDecalTextureApi(m_Data->decalTexture, DecalSystemType::CarBody, sendPrivateMessage));
}

void CarDecalManager::UploadWindowDecalTexture(bool sendPrivateMessage) {
    if (!m_Data->windowDecalTexture) return;
    m_WindowUpload = StartTask(
        this, UploadBodyDecalTextureApi(m_Data->windowDecalTexture, DecalSystemType::Window, sendPrivateMessage));
}

// Serves both systems; `system` picks the flag, the upload path, the link and the list of
// recipients, so a body and a window upload can overlap without mixing their results.
Routine CarDecalManager::UploadBodyDecalTextureApi(TexturePtr texture, DecalSystemType system,
                                                   bool sendPrivateMessage) {
    const bool isWindow = system == DecalSystemType::Window;
    (isWindow ? m_IsUploadingWindow : m_IsUploadingBody) = true;
    const Ref<ContentManager> content = GetManager<ContentManager>();
    const APISettings& api = Asset<RemoteSettingsData>()->remoteSettings.apiSettings;
    struct Answer {
        bool isDone = false;
        bool succeeded = false;
        std::string address;
    };
    // Shared with the callback, so that the result still has a place to be written if this routine
    // ends before the answer arrives.
    const auto answer = std::make_shared<Answer>();
    // Without a content manager the answer keeps its defaults, and the routine ends in the failure
    // branch with an empty address.
    if (content) {
        content->UploadImage(
            Asset<BackendPlayerScriptableData>()->BackendId(),
            isWindow ? api.windowDecalUploadTexturePath : api.decalUploadTexturePath, "png", *texture,
            {this, [answer](bool succeeded, const std::string& address) { *answer = {true, succeeded, address}; }});
        co_await Until([answer] { return answer->isDone; });
    }
    (isWindow ? m_IsUploadingWindow : m_IsUploadingBody) = false;
    // On failure `address` carries the reason instead of a link. The previous link and the waiting
    // recipients are left untouched, so a later successful upload that sends private messages
    // still serves them.
    if (!answer->succeeded) {
        Log::Error("The {} design was not uploaded: {}", system, answer->address);
        // The design stays on this car, but the others see it only once it is uploaded.
        if (answer->address == UploadOutOfSpace)
            Asset<ShowToastMessageEvent>()->Raise({"Decal Upload Out Of Space", MessageType::Error});
        co_return;
    }

    (isWindow ? m_Data->uploadedWindowTextureLink : m_Data->uploadedTextureLink) = answer->address;
    if (sendPrivateMessage) {
        // Read only after the upload, so members added to the list while it was running are
        // included.
        std::vector<std::string>& pending =
            isWindow ? m_PendingPartyWindowDecalRecipients : m_PendingPartyDecalRecipients;
        SendPrivateMessageOfDecal(system, pending, answer->address);
        pending.clear();
    } else if (IsInParty() && Asset<GameStateScriptableData>()->Value().gameState == GameState::Garage) {
        // The system that was not uploaded gets an empty address: a window upload sends an empty
        // body address and its own as the second argument.
        Asset<PartyServiceData>()->Service().SendPartyMessage(PartyServiceData::GetPartyMemberDecalUpdatedMessage(
            isWindow ? "" : answer->address, isWindow ? answer->address : ""));
    }
}

}  // namespace NORV::Velkor
