/*
 * Animates a menu tile on its click: the caption turns transparent, the icon grows and may rock,
 * and the tile's action is handed to a delayed call. Enabling the tile again undoes all of this.
 */
#include "ui/screens/garage/car_upgrade_icon_animation.h"

#include "platform/scene/time.h"
#include "platform/tween/transform_tweens.h"

namespace NORV::Velkor {
namespace {

constexpr float GrownScale = 2;
constexpr float GrowSeconds = 0.7f;
constexpr Vector2 TileSize{208, 160};

class IconRocker final : public Component {
    // At 28 radians per second a full swing takes about 0.22 seconds, between 12 degrees either
    // way.
    static constexpr float Degrees = 12, RadiansPerSecond = 28;

    void OnFrame() override {
        // Unscaled time keeps the icon rocking while the game's time is slowed or stopped.
        m_Phase += RadiansPerSecond * Time::UnscaledDelta();
        RectTransform::Of(Object()).SetRotation(Degrees * std::sin(m_Phase));
    }

    void OnDisable() override {
        // Starting again from phase zero makes the next rocking begin upright.
        m_Phase = 0;
        Object().SetLocalEulerAngles({});
    }

    float m_Phase = 0;
};

}  // namespace

void CarUpgradeIconAnimation::OnEnable() {
    // Must come before the scale is reset, or a tween still running would go on overwriting it.
    Tweens::KillAll(image);
    image->SetLocalScale(Vector3(1));
    text->GetOrAddComponent<CanvasGroup>()->SetAlpha(1);
    if (animationImage) animationImage->SetEnabled(false);
}

void CarUpgradeIconAnimation::PlayAnimation(Action<> clickAction) {
    animationImage->SetEnabled(true);
    PlayTweenAnimation(std::move(clickAction));
}

void CarUpgradeIconAnimation::PlayTweenAnimation(Action<> clickAction) {
    // The caption keeps its room, so that the icon grows where it stands.
    text->GetOrAddComponent<CanvasGroup>()->SetAlpha(0);
    Tweens::Scale(image, GrownScale, GrowSeconds).SetEase(Ease::OutExpo);
    Tweens::DelayedCall(0, std::move(clickAction)).SetUnscaledTime();
}

// A click runs only onClick, so the handler has to call PlayAnimation on the returned component,
// as CarUpgradeView::Open does.
Ref<CarUpgradeIconAnimation> AddAnimatedTile(Kit::Box row, Kit::IconName icon, Kit::Key key, Action<> onClick) {
    const auto tile = row.NavButton(icon, key, std::move(onClick)).MinWidth(TileSize.x).MinHeight(TileSize.y);
    const Ref<Icon> picture = tile.Spacing(Kit::Space::Normal);
    tile->label->SetFontSize(Kit::FontSize::Body);

    const Ref<CarUpgradeIconAnimation> animation = tile.Add<CarUpgradeIconAnimation>();
    animation->image = picture->ObjectRef();
    animation->text = tile->label->ObjectRef();
    animation->animationImage = picture->Object().AddComponent<IconRocker>();
    return animation;
}

}  // namespace NORV::Velkor
