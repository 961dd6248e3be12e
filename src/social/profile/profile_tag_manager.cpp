/*
 * Sends changes of the player's tag to the back-end, one at a time within each of two queues. A
 * request stays at the front of its queue until its answer arrives, and that answer starts the
 * next one. Chat bubble and avatar changes go out as cloud scripts beside the queues; they are
 * held back while both queues are busy and sent when one runs empty. At start, a profile that
 * carries several profile tags is reduced to a single rebuilt one.
 */
#include "social/profile/profile_tag_manager.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "core/data/player_config.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/text.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {
namespace {

constexpr const char* LogPrefix = "<color=yellow>[TAGMANAGER]</color> :: ";
constexpr double RepairDelaySeconds = 1.5;

void Note(std::string_view text) {
    Log::Info("{}{}", LogPrefix, text);
}

}  // namespace

void ProfileTagManager::AddListeners() {
    m_UpdateChatBubble->AddListener(this, &ProfileTagManager::UpdateChatBubbleData);
    m_UpdateAvatarId->AddListener(this, &ProfileTagManager::UpdateProfileAvatarData);
    Asset<RequestToUpdatePlayerTagDataEvent>()->AddListener(this, [this](const PlayerTagDataRequest& call) {
        RequestToUpdatePlayerTagData(call.request, call.executeInstantly);
    });
}

// One profile tag is the normal state and none needs no repair, so only two or more start it.
// Without a profile in the login data nothing is done.
void ProfileTagManager::Initialize() {
    const std::optional<PlayerProfile>& profile = Asset<BackendPlayerScriptableData>()->Login().Profile;
    const auto isProfileTag = [](const std::string& tag) { return Contains(tag, PlayerTagData::TagKey); };
    if (profile && std::ranges::count_if(profile->Tags, isProfileTag) > 1)
        StartTask(this, FixPlayerTagData(profile->Tags));
}

void ProfileTagManager::RequestToUpdatePlayerTagData(CloudFunctionRequest request, bool executeInstantly) {
    Note("RequestToUpdatePlayerTagData.");
    RequestQueue& queue = executeInstantly ? m_RequestsExecuteInstantly : m_Requests;
    queue.push_back(std::move(request));
    // A queue that already held a request is waiting or sending, and OnRequestAnswered will reach
    // the new one. Only the first request starts anything: if three come within the five seconds,
    // one wait runs and then all three go out in order.
    if (queue.size() > 1) return;

    if (executeInstantly) return ExecuteRequest(queue);
    StartTask(this, WaitForOtherRequests());
}

// Nothing takes a request out of this queue before the first one is sent, so it cannot be empty
// when the wait ends.
Routine ProfileTagManager::WaitForOtherRequests() {
    co_await Seconds(waitForRequestInSeconds);
    Note("Starting player tag data request.");
    ExecuteRequest(m_Requests);
}

// The queue must not be empty. A copy of the front request is sent, with its answer redirected
// through this manager; the original stays in place, which is what keeps the queue marked as busy
// until the answer.
void ProfileTagManager::ExecuteRequest(RequestQueue& queue) {
    Note(&queue == &m_Requests ? "Executing Backend API call." : "Executing Instant Backend API call.");
    CloudFunctionRequest request = queue.front();
    const auto onAnswer = [this, &queue, respond = request.responseAction](const ExecuteFunctionResult* result,
                                                                           const BackendError* error) {
        // A caller that throws must not stop the queue.
        Log::Guarded("a tag request's answer", [&] { respond(result, error); });
        OnRequestAnswered(queue);
    };
    request.responseAction = {this, onAnswer};
    ExecuteFunction(request);
}

// Runs after a failure as well as after a success, so one refused request does not hold up the
// rest. The answered request has to go first, or it would be sent again. Once the queue is empty
// the two queues cannot both be busy, so the held changes pass the check in their methods and are
// sent.
void ProfileTagManager::OnRequestAnswered(RequestQueue& queue) {
    queue.pop_front();
    if (!queue.empty()) {
        if (&queue == &m_Requests) Note(fmt::format("Still remaining requests {0}.", queue.size()));
        return ExecuteRequest(queue);
    }
    // The held values are copied out first, because the called methods overwrite the members; a
    // reference to the held text would lose its value on the way.
    if (const auto avatarId = m_ProfileAvatarIdForServerScript) UpdateProfileAvatarData(*avatarId);
    if (const auto chatBubble = m_ChatBubbleIdForServerScript) UpdateChatBubbleData(*chatBubble);
}

// Only one value is held, so the latest wins: if "a" and then "b" are asked for while both queues
// are busy, only "b" is sent. A change that can go out at once also clears an older held one.
void ProfileTagManager::UpdateChatBubbleData(const std::string& chatBubble) {
    m_ChatBubbleIdForServerScript = AreBothQueuesBusy() ? std::optional(chatBubble) : std::nullopt;
    if (m_ChatBubbleIdForServerScript) return;

    const auto onAnswer = [this, chatBubble](const ExecuteScriptResult& result) {
        if (result.Error) return OnUpdateTagDataFailure({.Message = result.Error->Message});
        // The local tag and the active bubble change only here, after the server has accepted the
        // change.
        m_Player->Value().playerTagData.chatBubble = chatBubble;
        Asset<ChatBubbleData>()->SetActiveChatBubbleByTagId(chatBubble);
        Log::Info("Successfully updated tag data.");
    };
    Note("Updating Chat Bubble thru cloud script.");
    BackendClient::Instance().Send(ExecuteScriptRequest{"UpdateChatBubble", Json::object({{"chatBubble", chatBubble}})},
                                   {this, onAnswer}, {this, &ProfileTagManager::OnUpdateTagDataFailure});
}

// Follows the same holding rule as the chat bubble, and in addition reports the outcome through
// m_AvatarIdResponse. A held change gets its report only after it has been sent.
void ProfileTagManager::UpdateProfileAvatarData(int profileAvatarId) {
    m_ProfileAvatarIdForServerScript = AreBothQueuesBusy() ? std::optional(profileAvatarId) : std::nullopt;
    if (m_ProfileAvatarIdForServerScript) return;

    const auto onAnswer = [this, profileAvatarId](const ExecuteScriptResult& result) {
        // A script that ran without an error but returned nothing is treated as a failure too.
        if (result.Error || result.FunctionResult.is_null()) {
            Log::Error("Error updating avatar: {}", result.Error ? result.Error->Message : "Unknown error");
            return m_AvatarIdResponse->Raise(false);
        }
        m_Player->Value().playerTagData.playerAvatarId = profileAvatarId;
        Log::Info("Successfully updated tag data.");
        m_AvatarIdResponse->Raise(true);
    };
    Note("Updating Profile Avatar thru cloud script.");
    BackendClient::Instance().Send(
        ExecuteScriptRequest{"UpdateProfileAvatarId", Json::object({{"profileAvatarId", profileAvatarId}})},
        {this, onAnswer}, {this, &ProfileTagManager::OnUpdateTagDataFailure});
}

void ProfileTagManager::OnUpdateTagDataFailure(const BackendError& error) {
    Log::Error("Update Chat bubble tag data failed: {}", error.Message);
    m_AvatarIdResponse->Raise(false);
}

// The tags are taken by value because the coroutine goes on after its caller has returned.
Routine ProfileTagManager::FixPlayerTagData(std::vector<std::string> tags) {
    Note(fmt::format("The profile has {} tags.", tags.size()));
    co_await Seconds(RepairDelaySeconds);

    const std::vector<std::string> profileTags = ProfileTagParts(tags);
    // The last of the profile tags is the one kept; with none, a default tag is built. The level
    // comes from the player's config instead of the old tag.
    PlayerTagData rebuilt = profileTags.empty() ? PlayerTagData() : PlayerTagData::ParseTagData({profileTags.back()});
    rebuilt.level = m_Player->Value().currentLevel;

    const auto onAnswer = [this, rebuilt](const FunctionAnswer<FixPlayerTagDataResult>& answer) {
        if (!answer.Succeeded()) return Log::Error("{}FixPlayerTagData failed: {}", LogPrefix, answer.Message());
        m_Player->Value().playerTagData = rebuilt;
        Note("FixPlayerTagData success.");
    };
    // Names all the old profile tags for deletion along with the one that replaces them, so that a
    // single call covers both.
    const FixPlayerTagDataRequest request{.deleteTagData = profileTags, .newTagDataFullKey = rebuilt.ToTag()};
    CallWrapped<FixPlayerTagDataResult>(Constant::FunctionFixPlayerTagData, request, {this, onAnswer});
    Log::Info("Player current json :: {}", ToJson(rebuilt));
}

}  // namespace NORV::Velkor
