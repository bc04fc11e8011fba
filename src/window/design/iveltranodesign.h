// SPDX-License-Identifier: MIT
#pragma once

#include "picturefiles.h"
#include "twips.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The window as it was designed, for every face that shows it: positions in twips, colours in
// RGB, texts as shown (UTF-16, CR LF inside multi-line texts). Faces convert these where they
// use them and never write them down again.
namespace iveltrano_design {

struct Rgb
{
    int red;
    int green;
    int blue;
};

// The controls, in the order they are created, which is also their stacking order: Text2 lies
// over the last pixel column of Label1(1). kCount is none: it counts them.
enum class Control { Label1Title, Label1Prompt, Text2, Command1, Text1, Picture1, kCount };
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::kCount);

constexpr std::size_t indexOf(Control control)
{
    return static_cast<std::size_t>(control);
}

// A control's name in the design: a member of a control group carries its index.
struct ControlName
{
    std::u16string_view name;
    int index = kSingle; // kSingle for a control that is no group's member
    static constexpr int kSingle = -1;
};

// Everything the design says of one control. Empty texts and absent values mean that the
// control has none: a face then shows what its toolkit shows by default.
struct ControlRow
{
    Control control = Control::kCount;
    ControlName name {};
    twips::Rect rect {};
    // What the control shows: a label's text, a button's caption, a text box's first contents.
    std::u16string_view text {};
    // Painted in this colour rather than the toolkit's own.
    std::optional<Rgb> fill {};
    // Sunken into the window by an edge this wide on each side, where the face draws the edge.
    int edgeTwips = 0;
    // For screen readers; nothing on screen shows these.
    std::u16string_view accessibleName {};
    std::u16string_view accessibleDescription {};
    // Named for screen readers by this label's text.
    std::optional<Control> labelledBy {};
};

inline constexpr std::u16string_view kFormName = u"IVeltrano";
inline constexpr std::u16string_view kCaption
    = u"www.example.org Информатика - двоично представяне на сума";

inline constexpr twips::Size kClientSize {8415, 5040};
inline constexpr Rgb kBackground {192, 192, 255};

inline constexpr std::u16string_view kFontFamily = u"Times New Roman";
inline constexpr int kFontPointSize = 12;
inline constexpr int kFontWeight = 400;
// Windows' character-set value for Cyrillic.
inline constexpr int kFontCharset = 204;
// A text box sets its lines one font height apart: the face's ascent and descent, with no gap
// between lines (Times New Roman and its metric twin Liberation Serif: 1825 + 443 units of 2048,
// 17.7 pixels at 12 point and 96 dpi), rounded to the nearest pixel: 18 pixels, 13.5 point.
inline constexpr int kTextLineTwips = 270;

inline constexpr Rgb kLabelBackground {255, 192, 128};
inline constexpr Rgb kButtonFace {128, 255, 128};

// The sunken edge of the text boxes and of the picture's frame.
inline constexpr int kSunkenEdgeTwips = 30;
inline constexpr std::u16string_view kTaskStatement
    = u"Шахматната дъска има 64 клетки. Легендата твърди, че създателят на играта поискал като "
      u"награда жито като броят зърна се изчислявал по следния начин:\r\n"
      u"В първата клетка да има едно зърно. Всяка поредна клетка да има два пъти повече брой "
      u"зърна от предходната. \r\n"
      u"Да се реализира проект, представящ вътрешнопредметни връзки в Информатика.\r\n"
      u"Тема на проекта: Информатика - шах, сума в двоичен вид.\r\n"
      u"Да се изчисли общия брой зърна от всички N клетки, където N е естествено число от "
      u"интервала [1..64] и се въвежда в текстово поле. Получената сума да се представи в "
      u"двоичен вид.\r\n";

// One row per control, in creation order: a row left out, or one written twice, fails the
// check below.
// clang-format off
inline constexpr std::array<ControlRow, kControlCount> kControls {{
    {.control = Control::Label1Title, .name = {u"Label1", 0}, .rect = {2400, 0, 4335, 375},
        .text = u"Информатика - шах, сума в двоичен вид", .fill = kLabelBackground},
    {.control = Control::Label1Prompt, .name = {u"Label1", 1}, .rect = {0, 480, 1815, 375},
        .text = u"Клетка - номер", .fill = kLabelBackground},
    {.control = Control::Text2, .name = {u"Text2"}, .rect = {1800, 480, 615, 405},
        .edgeTwips = kSunkenEdgeTwips, .labelledBy = Control::Label1Prompt},
    {.control = Control::Command1, .name = {u"Command1", 0}, .rect = {2520, 480, 1815, 495},
        .text = u"Въведи", .fill = kButtonFace},
    {.control = Control::Text1, .name = {u"Text1", 0}, .rect = {120, 1080, 4335, 3855},
        .text = kTaskStatement, .edgeTwips = kSunkenEdgeTwips,
        .accessibleName = u"Условие и резултат"},
    {.control = Control::Picture1, .name = {u"Picture1"}, .rect = {4560, 1080, 3720, 3810},
        .edgeTwips = kSunkenEdgeTwips,
        .accessibleName = u"Шахматна диаграма",
        .accessibleDescription = u"Черният цар е на c8, бяла пешка на c7, белият цар на d6."},
}};
// clang-format on

// Whether a table keyed by Control, the design's own or a face's, holds one entry for each
// control, in creation order.
template<typename Entry, std::size_t size>
consteval bool oneEntryPerControlInOrder(const std::array<Entry, size> &table)
{
    if (size != kControlCount)
        return false;
    for (std::size_t index = 0; index < size; ++index) {
        if (table[index].control != static_cast<Control>(index))
            return false;
    }
    return true;
}
static_assert(oneEntryPerControlInOrder(kControls),
    "kControls must hold exactly one row for every Control, in the order of the enum");

// The Qt face and the page lay the window out in pixels at 96 dpi: every value falls on whole
// ones there, or the design fails to compile, so that twips::toPixels loses nothing.
consteval bool onWholePixelsAtStandardDpi()
{
    bool whole = twips::onWholePixels(kClientSize) && twips::onWholePixels(kTextLineTwips)
        && twips::onWholePixels(kSunkenEdgeTwips);
    for (const ControlRow &row : kControls)
        whole = whole && twips::onWholePixels(row.rect) && twips::onWholePixels(row.edgeTwips);
    return whole;
}
static_assert(onWholePixelsAtStandardDpi(),
    "every size and place of the design must fall on whole pixels at 96 dots per inch");

constexpr const ControlRow &rowOf(Control control)
{
    return kControls[indexOf(control)];
}

// "Label1(0)" for a group's member, "Text2" for a single control: the name every face gives
// the control where a test or a screen reader finds it.
inline std::u16string designName(Control control)
{
    const ControlName &name = rowOf(control).name;
    std::u16string formatted(name.name);
    if (name.index != ControlName::kSingle) {
        // Written from the right: the closing parenthesis, the digits, the opening one.
        std::array<char16_t, 16> index {};
        auto *first = index.end();
        *--first = u')';
        int rest = name.index;
        do {
            *--first = static_cast<char16_t>(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        *--first = u'(';
        formatted.append(first, index.end());
    }
    return formatted;
}

// Picture1 shows the diagram inside its frame.
inline constexpr twips::Size kDiagramSize {
    rowOf(Control::Picture1).rect.width - 2 * rowOf(Control::Picture1).edgeTwips,
    rowOf(Control::Picture1).rect.height - 2 * rowOf(Control::Picture1).edgeTwips};

// Tab moves through these and back to the first; the first has the focus when the window opens.
// Labels never take the focus.
inline constexpr std::array kTabOrder {
    Control::Text1, Control::Text2, Control::Command1, Control::Picture1};

} // namespace iveltrano_design
