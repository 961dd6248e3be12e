#pragma once

/// Small assets that the screens share.

#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "core/data/sound_assets.h"
#include "platform/base/ordered_map.h"
#include "platform/render/render_types.h"

namespace NORV {
class BlurImageSource;
}

namespace NORV::Velkor {

/// The sound of one kind of button. The asset's name is the path of its event:
///
///     Asset<UiAudioType> m_Sound{{InterfaceSounds::Tap}};
class UiAudioType : public DataAsset {
public:
    SoundEvent uiAudio;

protected:
    void OnLoad() override { uiAudio.eventReference = Name(); }
};

class UIAudioPlayEvent : public ScriptableEvent<Asset<UiAudioType>> {};
class UIAudioStopEvent : public ScriptableEvent<Asset<UiAudioType>> {};

/// What blurs the picture behind each of the three interface layers.
struct BlurImageSourceData {
    Ref<BlurImageSource> globalUiCamera;
    Ref<BlurImageSource> mainUiCamera;
    Ref<BlurImageSource> gameplayUiCamera;
};

class BlurImageSourcesScriptableData : public BaseScriptableData<BlurImageSourceData> {};

enum class IconCollectionType {
    None,
    DefaultProfile,
    DefaultCharacter,
    ActivityIconPolice,
    ActivityIconDrifter,
    ActivityIconArrest,
    ActivityIconStopped,
    ActivityIconReleaseFromJail,
    ActivityIconCameraBroken,
    ActivityIconCameraRepair,
};

class IconCollectionData : public BaseScriptableData<OrderedMap<IconCollectionType, SpritePtr>> {};

}  // namespace NORV::Velkor
