#pragma once
/// Pictures and animations from the network. Screens ask for one under a content id, take a player from the entry that
/// they get, and give the id back with that player when they close.
///
///     m_Content->downloadRemoteContentEvent(id, url, {this, [this](bool ok, const std::string&, RemoteContentPtr
///     entry) {
///         if (!ok) return;
///         m_Player = entry->GetContentPlayer();
///         m_Player->ApplyContent({this, [this](SpritePtr sprite) { image->SetSprite(sprite); }});
///     }});
///     m_Content->ReleaseContent(id, m_Player);

#include <memory>

#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/routine.h"

namespace NORV {
class Sprite;
}

namespace NORV::Velkor {

class ContentPlayer;
class RemoteContentConfig;
using ContentPlayerPtr = std::shared_ptr<ContentPlayer>;
using RemoteContentPtr = std::shared_ptr<RemoteContentConfig>;

/// Where the entries are registered: the content manager, which these records reach only through this.
class RemoteContentRegistry {
public:
    /// Whether an entry that nobody uses may wait out its cool-down before it is cleaned.
    virtual bool KeepsContentAWhile() const = 0;
    virtual void ReleaseContent(const std::string& contentId, const ContentPlayerPtr& player) = 0;
    virtual RemoteContentPtr FindContent(const std::string& contentId) const = 0;
    virtual bool CheckBeforeRelease(const std::string& contentId) const = 0;
    virtual void AddContent(const std::string& contentId, RemoteContentPtr entry) = 0;
    virtual void RemoveContent(const std::string& contentId) = 0;
    /// What downloads run on, and end with.
    virtual const Owner& Host() const = 0;

protected:
    ~RemoteContentRegistry() = default;
};

/// Hands an entry's sprites to a screen: once for a still picture, once a frame of an animation.
class ContentPlayer : public Owner {
public:
    using Target = Action<std::shared_ptr<Sprite>>;

    virtual ~ContentPlayer() = default;
    virtual void ApplyContent(Target target) = 0;
    /// Drops the sprites and stops any playback.
    virtual void ClearContent() = 0;
};

/// One remote picture, with the count of its users. The last release frees it after a cool-down.
class RemoteContentConfig : public Owner, public std::enable_shared_from_this<RemoteContentConfig> {
public:
    static constexpr double CoolDownTime = 30;

    virtual ~RemoteContentConfig() = default;

    virtual ContentPlayerPtr GetContentPlayer() = 0;
    /// Clears the player and gives up one reference.
    void ReleaseContentConfig(const ContentPlayerPtr& player);

    // For the content manager.
    void SetRemoteConfigItem(std::string contentId, Ref<RemoteContentRegistry> manager);
    /// Also calls off a pending clean-up.
    void UpdateReferenceCount(int change);
    virtual void CleanContent() {}

    int referenceCount = 0;
    std::string remoteUrl;

protected:
    virtual void ReleaseContent();
    /// Counts one user less; true when that leaves none.
    bool DropReference();
    void LeaveRegistry();

    /// A persistent entry stays registered after its clean-up.
    bool m_IsPersistance = false;
    std::string m_ContentId;
    Ref<RemoteContentRegistry> m_ContentManager;

private:
    void CleanUp();

    RoutineHandle m_CoolDownRoutine;
};

/// Success, the content id, and the ready entry or null.
using RemoteContentAction = Action<bool, const std::string&, RemoteContentPtr>;

struct ContentConfig {
    OrderedMap<std::string, RemoteContentPtr> contentConfigs;
};

class RemoteContentConfigData : public BaseScriptableData<ContentConfig> {
public:
    /// Binds the manager and empties the registry.
    void Initialize(Ref<RemoteContentRegistry> manager);
    void ReleaseContent(const std::string& contentId, const ContentPlayerPtr& player);

    /// Content id, address, callback. A known id gives its registered content, whatever the address.
    Multicast<const std::string&, const std::string&, const RemoteContentAction&> downloadRemoteContentEvent;
    /// The same, replacing what the id held.
    Multicast<const std::string&, const std::string&, const RemoteContentAction&> updateRemoteContentEvent;

private:
    Ref<RemoteContentRegistry> m_ContentManager;
};

/// Success, and the address of the stored file; on failure `UploadOutOfSpace` when the server had no room for it, or
/// nothing.
using UploadAction = Action<bool, const std::string&>;
inline constexpr char UploadOutOfSpace[] = "OutOfSpace";

struct UploadRemoteContentFileArgs {
    std::string fileId;
    /// The upload folder.
    std::string filePath;
    std::string fileExtension;
    std::string fileData;
    UploadAction responseAction;
};

class UploadRemoteContentFileEvent : public ScriptableEvent<UploadRemoteContentFileArgs> {};

}  // namespace NORV::Velkor
