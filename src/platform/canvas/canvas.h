#pragma once

// The interface is a tree of rectangles under a Canvas, drawn over the 3-D picture: parents first, then children in
// sibling order. Game screens are built with the kit (ui/framework/kit/kit.h) rather than from these parts.
//
//     object.AddComponent<Canvas>()->SetSortingOrder(10);
//     object.CreateChild("Title")->AddComponent<Text>()->SetText("Garage");

#include "platform/canvas/rect_transform.h"
#include "platform/render/render_types.h"

namespace NORV {

/// Hooks input, pointer events and drawing into the frame loop. Once for each run of the application.
void InstallCanvas();

/// Without a rectangle above it, a canvas covers the screen, which then measures at least 1920 by 1080 units.
/// On an object further down, it lifts that object to its own sorting order and out of all masks.
class Canvas final : public CanvasElement {
public:
    static constexpr Vector2 ReferenceSize{1920, 1080};

    /// Pixels for each canvas unit.
    static float ScaleFactor();
    /// The screen in canvas units.
    static Vector2 ScreenSize();

    /// The direction of the language, which Flow::Language and every root canvas follow.
    static bool IsRightToLeft();

    /// The roots that are active and enabled.
    static const std::vector<Canvas*>& Roots();

    /// Higher is drawn later and hit first.
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Affect(PaintState& state) const override;

    int m_SortingOrder = 0;
};

/// Fades or disables a whole subtree.
class CanvasGroup final : public CanvasElement {
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = Clamp01(alpha); }
    bool IsInteractable() const { return m_IsInteractable; }
    void SetInteractable(bool interactable) { m_IsInteractable = interactable; }
    /// While off, pointers pass through the subtree.
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }

private:
    void Affect(PaintState& state) const override;

    float m_Alpha = 1;
    bool m_IsInteractable = true;
    bool m_BlocksRaycasts = true;
};

/// Clips the drawing and the hits of a subtree to its rectangle. Only a round mask may be rotated.
class RectMask final : public CanvasElement {
public:
    Padding inset;
    /// Infinity gives a circle or a pill.
    float cornerRadius = 0;

private:
    void Affect(PaintState& state) const override;
};

/// While one of these is enabled, each frame's 3-D picture is blurred for the images that ask for it
/// (Image::SetBlurred). The last picture stays when none is.
class BlurImageSource : public Component {
public:
    static bool IsAnyEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace NORV
