/*
 * Counts the users of a remote picture and frees it once nobody is left. A release by id goes
 * through RemoteContentConfigData to the bound registry, while ReleaseContentConfig clears the
 * player and drops one reference. At zero the entry cleans itself up, at once or after the
 * cool-down, as the registry decides.
 */
#include "backend/data/remote_content.h"

#include "platform/base/log.h"
#include "platform/base/text.h"

namespace NORV::Velkor {

void RemoteContentConfig::SetRemoteConfigItem(std::string contentId, Ref<RemoteContentRegistry> manager) {
    m_ContentId = std::move(contentId);
    m_ContentManager = manager;
}

void RemoteContentConfig::UpdateReferenceCount(int change) {
    // A change made here starts no clean-up, even when it brings the count to zero; ReleaseContent
    // does that.
    referenceCount += change;
    m_CoolDownRoutine.Stop();
}

void RemoteContentConfig::ReleaseContentConfig(const ContentPlayerPtr& player) {
    if (IsBlank(m_ContentId) || !m_ContentManager) {
        return Log::Error("Content ID or Content Manager is not set. Cannot release content player.");
    }
    if (!m_ContentManager->CheckBeforeRelease(m_ContentId)) return;
    // The registry may be this entry's only holder.
    const RemoteContentPtr self = shared_from_this();
    if (player) player->ClearContent();
    ReleaseContent();
}

void RemoteContentConfig::ReleaseContent() {
    if (!DropReference()) return;
    // A release that finds the count already at zero gets here too, and starts the wait afresh.
    m_CoolDownRoutine.Stop();
    if (!m_ContentManager->KeepsContentAWhile()) return CleanUp();
    m_CoolDownRoutine = CallAfter(CoolDownTime, {this, [this] {
                                                     Log::Info("Cleaning Thru Couroutine " + m_ContentId);
                                                     CleanUp();
                                                 }});
}

bool RemoteContentConfig::DropReference() {
    if (referenceCount > 0) --referenceCount;
    return referenceCount == 0;
}

void RemoteContentConfig::LeaveRegistry() {
    // An update may have put another entry under the id.
    if (m_ContentManager && m_ContentManager->FindContent(m_ContentId).get() == this) {
        m_ContentManager->RemoveContent(m_ContentId);
    }
}

void RemoteContentConfig::CleanUp() {
    // Leaving the registry may drop the last other pointer to this entry, so this one keeps it
    // alive until CleanContent has run.
    const RemoteContentPtr self = shared_from_this();
    if (!m_IsPersistance) LeaveRegistry();
    CleanContent();
}

void RemoteContentConfigData::Initialize(Ref<RemoteContentRegistry> manager) {
    m_ContentManager = manager;
    Value().contentConfigs.clear();
}

void RemoteContentConfigData::ReleaseContent(const std::string& contentId, const ContentPlayerPtr& player) {
    if (m_ContentManager) m_ContentManager->ReleaseContent(contentId, player);
}

}  // namespace NORV::Velkor
