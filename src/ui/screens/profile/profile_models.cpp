/*
 * Draws a player's picture, frame, level, card background and career badge from a content id, a
 * tag record and an avatar URL. SetProfile stores what the picture needs, then runs the avatar and
 * frame steps, so the picture can be redrawn later without its caller. Particle frames and
 * backgrounds load asynchronously, and their handles are kept so that the old one can be released
 * before the next is asked for. The Add functions at the end build the scene objects and fill the
 * references that the models draw through.
 */
#include "ui/screens/profile/profile_models.h"

#include "core/data/ui_assets.h"
#include "core/utility/sprite_sheet_animation.h"
#include "gameplay/career/data/career_badge_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/text.h"
#include "platform/canvas/canvas_tweens.h"
#include "social/data/profile_avatar_data.h"
#include "social/data/profile_cosmetics.h"
#include "social/data/profile_events.h"
#include "ui/framework/widgets/remote_picture.h"

namespace NORV::Velkor {
namespace {

// Stands for no frame or no background when there is no tag record. The background code stops at
// it, while SetProfileFrame looks it up like any other frame id.
constexpr char NoItem[] = "-1";

// Shared by the plain and the level picture, so Model must have the picture fields of
// BaseProfileModel. The model sits on the picture's own object, and the frame on an overlay above
// it.
template <class Model>
Ref<Model> AddPicture(Kit::Box parent, Kit::Size size) {
    const auto picture = parent.Avatar(size).Named("ProfilePicture");
    const Ref<Model> model = picture.Add<Model>();
    model->profileImage = picture;
    model->remotePicture = picture->Object().template AddComponent<RemotePicture>();
    // The negative padding lets the frame reach past the picture's edge by half a Tight space on
    // each side.
    const Kit::Box frame = picture.Overlay(Padding::All(-Kit::Space::Tight / 2)).Named("Frame");
    model->profileFrame = frame.Add<Image>();
    model->profileFrame->SetBlankWithoutSprite(true);
    model->profileFrameSpriteSheetAnimation = frame.Add<SpriteSheetAnimation>();
    return model;
}

}  // namespace

// Subscribed at creation, not on each enable, so OnDisable does not end it. Whether an update is
// taken depends on the content id.
void BaseProfileModel::OnCreate() {
    Asset<PlayerProfileUpdatedEvent>()->AddListener(this, &BaseProfileModel::OnPlayerProfileUpdated);
}

// OnDisable releases the remote picture, so a model that is to survive being hidden draws it again
// from the stored id and URL. Only the picture is redone here, not the frame.
void BaseProfileModel::OnEnable() {
    if (restoreWhenEnabled && !m_ContentId.empty() && !m_ProfileAvatarUrl.empty()) SetProfileImage();
}

void BaseProfileModel::OnDisable() {
    m_ProfileFrame.Release();
    remotePicture->Release();
    // With the id gone, OnPlayerProfileUpdated ignores news of the former player.
    if (!restoreWhenEnabled) m_ContentId.clear();
}

void BaseProfileModel::SetProfile(const std::string& contentId, const PlayerTagData* playerTagData,
                                  const std::string& profileUrl) {
    SetProfileAvatar(contentId, profileUrl, playerTagData ? playerTagData->playerAvatarId : Constant::UploadedAvatarId);
    SetProfileFrame(playerTagData ? playerTagData->playerFrameId : NoItem);
}

// All three values are stored before drawing because SetProfileImage reads only the members, which
// is what lets OnEnable repeat it.
void BaseProfileModel::SetProfileAvatar(const std::string& contentId, const std::string& profileUrl, int avatarId) {
    m_ContentId = contentId;
    m_ProfileAvatarUrl = profileUrl;
    m_AvatarId = avatarId;
    SetProfileImage();
}

// Avatar 3 shows built-in avatar 3 even when there is a URL. Avatar 0 with a URL shows the default
// picture and then asks for the remote one; avatar 0 with a blank URL falls to AvatarOrFirst(0).
void BaseProfileModel::SetProfileImage() {
    // Released on both paths, so the former player's remote picture is let go even when a built-in
    // avatar takes its place.
    remotePicture->Release();
    if (m_AvatarId > 0 || IsBlank(m_ProfileAvatarUrl)) {
        return SetProfile(Catalogue::Load<Sprite>(Asset<ProfileAvatarData>()->AvatarOrFirst(m_AvatarId).avatarSprite));
    }
    // Replaces the former player's picture before the remote one is asked for.
    SetProfile(Asset<IconCollectionData>()->Value()[IconCollectionType::DefaultProfile]);
    remotePicture->Load(m_ContentId, m_ProfileAvatarUrl);
}

// The empty check keeps a model without a player from matching an update whose id is empty too. An
// accepted update replaces the stored avatar id with UploadedAvatarId and leaves the frame and
// level alone.
void BaseProfileModel::OnPlayerProfileUpdated(const PlayerProfileUpdatedArgs& update) {
    if (!update.isSuccess || m_ContentId.empty() || update.contentProfileId != m_ContentId) return;
    SetProfileAvatar(update.contentProfileId, update.remoteContentConfig->remoteUrl, Constant::UploadedAvatarId);
}

// A frame is one of three kinds: a still sprite, a run of sprites played in turn, or a particle
// object. Each call first clears what the last kind left behind.
void BaseProfileModel::SetProfileFrame(const std::string& frameId) {
    m_ProfileFrame.Release();
    // An inactive frame object turns frames off for this picture. The old particle instance has
    // been released by then.
    if (!profileFrame || !profileFrame->Object().IsActiveSelf()) return;

    const FrameTemplate& frame = Asset<ProfileFrameData>()->GetProfileFrameByTag(frameId);
    profileFrameSpriteSheetAnimation->Stop();
    // Particles switch off the image component but not its object, because ShowParticleFrame hands
    // that same object to the instance.
    profileFrame->SetEnabled(!std::holds_alternative<ParticleFrameTemplate>(frame));
    if (const auto* still = std::get_if<SimpleFrameTemplate>(&frame)) {
        profileFrame->SetSprite(Catalogue::Load<Sprite>(still->frameImage));
    } else if (const auto* moving = std::get_if<GifFrameTemplate>(&frame)) {
        std::vector<SpritePtr> sprites;
        for (const AssetReference& image : moving->frameImages) sprites.push_back(Catalogue::Load<Sprite>(image));
        profileFrameSpriteSheetAnimation->InitData(profileFrame, std::move(sprites), moving->durationFrameTime);
        profileFrameSpriteSheetAnimation->Play();
    } else {
        ShowParticleFrame(std::get<ParticleFrameTemplate>(frame).particles);
    }
}

void BaseProfileModel::ShowParticleFrame(const AssetReference& particles) {
    // The handle is kept so that the next SetProfileFrame, or OnDisable, can release the instance.
    m_ProfileFrame = Catalogue::InstantiateAsync(this, particles, profileFrame->ObjectRef());
    m_ProfileFrame.OnCompleted({this, [](const InstanceHandle& load) {
                                    if (!load.Succeeded()) Log::Error("A profile frame failed: {}", load.Error());
                                }});
}

void LevelProfileModel::SetProfile(const std::string& contentId, const PlayerTagData* playerTagData,
                                   const std::string& profileUrl) {
    BaseProfileModel::SetProfile(contentId, playerTagData, profileUrl);
    if (playerTagData) level->SetText(std::to_string(playerTagData->level));
}

void LevelProfileModel::SetProfileAvatar(const std::string& contentId, int playerLevel, const std::string& profileUrl,
                                         int avatarId) {
    // Three arguments pick the base class's overload, which the using declaration keeps visible
    // beside this one.
    SetProfileAvatar(contentId, profileUrl, avatarId);
    level->SetText(std::to_string(playerLevel));
}

// Going from background "5" to "5" reuses the loaded sprite at full alpha; going from "5" to "7"
// releases it, loads the new one and fades it in.
void BackgroundProfileModel::SetProfile(const std::string& contentId, const PlayerTagData* playerTagData,
                                        const std::string& profileUrl) {
    ShowOverlays(false);
    baseProfileModel->SetProfile(contentId, playerTagData, profileUrl);
    profileBackground->Object().SetActive(false);

    const std::string backgroundId = playerTagData ? playerTagData->playerBackgroundId : NoItem;
    if (backgroundId == m_BackgroundTagId) {
        // There is no finished sprite for this id. A load still under way will show itself through
        // OnBackgroundLoaded, and NoItem has nothing to show.
        if (!m_SpriteHandle.Succeeded()) return;
        ShowOverlays(isEnableOverlay);
        profileBackground->Object().SetActive(true);
        // OnEnable sets the alpha to 0, and no load follows here to fade a kept sprite in.
        profileBackground->SetAlpha(1);
        return;
    }

    // Releasing also calls off a load that is still on its way for the player before.
    m_BackgroundTagId = backgroundId;
    ReleaseSprite();
    if (backgroundId.empty() || backgroundId == NoItem) return;
    const BackgroundTemplate& background = Asset<ProfileBackgroundData>()->GetProfileBackgroundByTagId(backgroundId);
    m_SpriteHandle = Catalogue::LoadAsync<Sprite>(this, background.backgroundImage);
    m_SpriteHandle.OnCompleted({this, &BackgroundProfileModel::OnBackgroundLoaded});
}

void BackgroundProfileModel::OnBackgroundLoaded(const AssetHandle<Sprite>& load) {
    if (!load.Succeeded()) {
        return Log::Error("Failed to load sprite for background ID: {0}, Error: {1}", m_BackgroundTagId, load.Error());
    }
    profileBackground->Object().SetActive(true);
    profileBackground->SetSprite(load.Result());
    // Starts from the zero alpha that ResetBackground left, and is recorded so that
    // ResetBackground can stop it.
    m_Fades.push_back(Tweens::Fade(Ref<Graphic>(profileBackground), 1, fadeDuration));
    ShowOverlays(isEnableOverlay);
    SetExtraProfileBackgrounds(load.Result());
}

void BackgroundProfileModel::SetExtraProfileBackgrounds(const SpritePtr& sprite) {
    for (const Ref<Image>& overlay : extraBackgroundReferences) {
        overlay->SetSprite(sprite);
        m_Fades.push_back(Tweens::Fade(Ref<Graphic>(overlay), 1, fadeDuration));
    }
}

void BackgroundProfileModel::ShowOverlays(bool isShown) {
    for (const Ref<Image>& overlay : extraBackgroundReferences) overlay->Object().SetActive(isShown);
}

void BackgroundProfileModel::ResetBackground() {
    // Fades are killed before the alphas are zeroed, or a running one would raise them again. The
    // exchange also empties the list, so a later reset does not meet the same tweens.
    for (const Tween& fade : std::exchange(m_Fades, {})) fade.Kill();
    profileBackground->SetAlpha(0);
    for (const Ref<Image>& overlay : extraBackgroundReferences) overlay->SetAlpha(0);
}

void BackgroundProfileModel::ReleaseSprite() {
    // The member is emptied as the handle is released, and the image then drops its sprite, so
    // neither keeps hold of the old background.
    std::exchange(m_SpriteHandle, {}).Release();
    profileBackground->SetSprite(nullptr);
    ResetBackground();
}

void CareerBadgeUiItem::SetBadgeItem() {
    const Asset<CareerData> career;
    const CareerType type = career->GetActiveCareerType();
    // Set before the return, so that a badge shown earlier disappears once there is no active
    // career.
    careerBadge->Object().SetActive(type != CareerType::None);
    if (type == CareerType::None) return;
    careerBadge->SetSprite(Asset<CareerBadgeData>()->GetBadgeImage(type, career->Progression().currentRank));
}

void CareerBadgeUiItem::SetBadgeItem(const PlayerTagData& playerTagData) {
    std::string rankTitle;
    const SpritePtr badge = Asset<CareerBadgeData>()->GetBadgeImage(playerTagData, rankTitle);
    if (!badge) return Log::Error("Did not get badge image career type.");
    careerBadge->SetSprite(badge);
    careerBadge->Object().SetActive(true);
}

Ref<BaseProfileModel> AddProfilePicture(Kit::Box parent, Kit::Size size) {
    return AddPicture<BaseProfileModel>(parent, size);
}

Ref<LevelProfileModel> AddLevelPicture(Kit::Box parent, Kit::Size size) {
    const Ref<LevelProfileModel> model = AddPicture<LevelProfileModel>(parent, size);
    model->level = Kit::Box(model->Object()).At(Kit::Anchor::BottomEnd, -Kit::Space::Tight).Chip();
    return model;
}

Ref<BackgroundProfileModel> AddProfileCard(Kit::Box card, Kit::Size size) {
    const Ref<BackgroundProfileModel> model = card.Add<BackgroundProfileModel>();
    // Added before the picture so that it lies beneath it, and hidden until SetProfile has a
    // sprite to show.
    model->profileBackground = card.Overlay().Named("ProfileBackground").Hidden().Add<Image>();
    model->profileBackground->SetFit(ImageFit::Cover);
    model->profileBackground->SetCornerRadius(Kit::CornerRadius);
    model->baseProfileModel = AddLevelPicture(card, size);
    return model;
}

Ref<CareerBadgeUiItem> AddCareerBadge(Kit::Box parent, Kit::Size size) {
    const auto picture = parent.Picture(size).Named("CareerBadge");
    const Ref<CareerBadgeUiItem> item = picture.Add<CareerBadgeUiItem>();
    item->careerBadge = picture;
    return item;
}

}  // namespace NORV::Velkor
