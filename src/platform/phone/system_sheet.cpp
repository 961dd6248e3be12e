/*
 * Builds a modal sheet in code: a dimmed backdrop on its own canvas, and on it a paper with a
 * title, a body and a row of buttons. Open makes this frame and returns the sheet, which callers
 * then fill through the Add methods: messages and fields go into the body, buttons into the row. A
 * sheet has no other way out here than its buttons, each of which closes it before running its
 * action, so a caller must add at least one.
 */
#include "platform/phone/system_sheet.h"

#include "platform/base/files.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"

namespace NORV {
namespace {

constexpr int AboveEverything = 30000;
constexpr float Gap = 24;
constexpr float Margin = 40;
constexpr float ControlHeight = 88;
constexpr Color Paper = Color::Hex(0xF7F8FA);
constexpr Color Words = Color::Hex(0x1D2026);
constexpr Color FaintWords = Color::Hex(0x6A707C);
constexpr Color Link = Color::Hex(0x1A63D8);

// The image is a raycast target, so it takes the touches that land on it. For the backdrop this
// keeps them from what lies beneath the sheet.
void Fill(SceneObject& object, Color color, float cornerRadius) {
    const Ref<Image> image = object.AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    image->SetRaycastTarget(true);
}

Ref<LinearLayout> Arrange(SceneObject& object, LinearLayout::Direction direction) {
    const Ref<LinearLayout> layout = object.AddComponent<LinearLayout>(direction);
    layout->SetSpacing(Gap);
    return layout;
}

Ref<Text> AddText(SceneObject& parent, std::string_view words, Color color) {
    const Ref<Text> text = parent.CreateChild("Text")->AddComponent<Text>();
    text->SetPlainText(words);
    text->SetColor(color);
    return text;
}

}  // namespace

Ref<SystemSheet> SystemSheet::Open(std::string name, std::string_view titleKey) {
    const Ref<SceneObject> root = SceneObject::Create(std::move(name));
    // A scene change must not take the sheet away, or whoever waits for its answer would never get
    // one.
    root->KeepAcrossScenes();
    root->AddComponent<Canvas>()->SetSortingOrder(AboveEverything);
    Fill(*root, Colors::Black.WithAlpha(0.6f), 0);

    const Ref<SceneObject> paper = root->CreateChild("Paper");
    Fill(*paper, Paper, Margin);
    Arrange(*paper, LinearLayout::Direction::Column)->SetPadding(Padding::All(Margin));
    // The padding lies inside the paper's width, so both margins are added: 2 * 40 = 80 more than
    // ContentWidth, which leaves the content its full width.
    RectTransform::Of(*paper).SetWidth(ContentWidth + 2 * Margin);
    const Ref<Text> title = AddText(*paper, Localized(titleKey), Words);
    title->SetFontSize(40);
    title->SetBold(true);

    const Ref<SystemSheet> sheet = root->AddComponent<SystemSheet>();
    sheet->m_Body = paper->CreateChild("Body");
    sheet->m_Buttons = paper->CreateChild("Buttons");
    Arrange(*sheet->m_Body, LinearLayout::Direction::Column);
    // Buttons stand in the order they were added, gathered at the end of the row.
    Arrange(*sheet->m_Buttons, LinearLayout::Direction::Row)->SetJustify(Align::End);
    return sheet;
}

void SystemSheet::TellNotSaved(std::string name, const std::error_code& cause, std::string_view roomKey,
                               std::string_view faultKey) {
    const Ref<SystemSheet> sheet = Open(std::move(name), "Phone Not Saved");
    sheet->AddMessage(Localized(Files::IsForWantOfRoom(cause) ? roomKey : faultKey));
    // There is nothing to decide, so the button's action is empty and pressing it just closes the
    // sheet.
    sheet->AddButton("Phone Done", [] {});
}

void SystemSheet::AddMessage(std::string_view text) {
    AddText(*m_Body, text, FaintWords);
}

SceneObject& SystemSheet::AddArea(std::string name, float height) {
    SceneObject& area = *m_Body->CreateChild(std::move(name));
    RectTransform::Of(area).SetHeight(height);
    Fill(area, Field, 16);
    // The mask clips what is placed in the area to its rectangle, such as a text longer than its
    // field.
    area.AddComponent<RectMask>();
    return area;
}

Ref<InputField> SystemSheet::AddField(std::string_view placeholderKey, InputField::Content content) {
    SceneObject& box = AddArea(std::string(placeholderKey), ControlHeight);
    // The box stays inactive while the field is put together, and is switched on once its texts,
    // caret colour and content type are set.
    box.SetActive(false);
    SceneObject& view = *box.CreateChild("View");
    RectTransform::Of(view).Stretch(Padding::Sides(Gap, 0));
    const Ref<InputField> field = box.AddComponent<InputField>();
    field->placeholder = AddText(view, Localized(placeholderKey), FaintWords);
    field->display = AddText(view, "", Words);
    field->caretColor = Link;
    // Placeholder and typed text fill the same rectangle, one over the other, and both keep to a
    // single line.
    for (const Ref<Text>& text : {field->placeholder, field->display}) {
        text->Rectangle().Stretch();
        text->SetWrapping(false);
    }
    field->SetContent(content);
    box.SetActive(true);
    return field;
}

Ref<Button> SystemSheet::AddButton(std::string_view captionKey, std::function<void()> action) {
    SceneObject& object = *m_Buttons->CreateChild(std::string(captionKey));
    RectTransform::Of(object).SetHeight(ControlHeight);
    Fill(object, Field, Infinity);
    Arrange(object, LinearLayout::Direction::Row)->SetPadding(Padding::Sides(Margin, 0));
    const Ref<Button> button = object.AddComponent<Button>();
    button->label = AddText(object, Localized(captionKey), Link);
    button->label->SetBold(true);
    button->onClick.Add(this, [this, action] {
        // The sheet closes before the action runs, so an action that opens another sheet, such as
        // the notice that an answer was not saved, does not leave this one standing with it.
        Close();
        action();
    });
    return button;
}

void SystemSheet::Close() {
    // Deactivating first takes the sheet off the screen at once, without relying on when the
    // destruction is carried out.
    Object().SetActive(false);
    Object().Destroy();
}

}  // namespace NORV
