#pragma once

// The components behind those pieces of the kit that are more than one control or graphic.

#include <string>
#include <vector>

#include "platform/canvas/controls.h"
#include "platform/render/render_types.h"

namespace NORV {
class Icon;
class Image;
}  // namespace NORV

namespace NORV::Velkor::Kit {

/// Keeps the text on its object in the selected language, until the game writes another text there.
class LocalizedLabel final : public Component {
public:
    void SetKey(std::string_view key);

private:
    void OnCreate() override;
    void OnLanguageChanged();

    std::string m_Key;
    std::string m_Shown;
};

class TabButton final : public NORV::Button {
public:
    Ref<SceneObject> marker;
};

class StepperParts final : public Component {
public:
    Ref<NORV::Button> minus, plus;
    Ref<Text> value;
};

class StarRow final : public Component {
public:
    std::vector<Ref<NORV::Icon>> stars;

    /// Lights the first so many.
    void SetLit(int count);
};

class PriceTag final : public Component {
public:
    Ref<Image> icon;
    Ref<Text> amount;

    /// Writes the amount with thousands separators. Without a picture the icon is hidden.
    void SetPrice(const SpritePtr& currency, int64_t price);
};

/// Turns its object for ever, also while the game is paused.
class Spin final : public Component {
public:
    float degreesPerSecond = -360;

private:
    void OnFrame() override;
};

/// Slides a switch's knob to the side that its toggle stands for.
class SwitchKnob final : public Component {
public:
    Ref<Toggle> toggle;
    Ref<Image> track;

private:
    void OnEnable() override;
    void OnFrame() override;
    void Show(float position);

    float m_Position = 0;
};

}  // namespace NORV::Velkor::Kit
