// SPDX-License-Identifier: MIT
#pragma once

#include "twips.h"

#include <array>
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
// over the last pixel column of Label1(1).
enum class Control { Label1Title, Label1Prompt, Text2, Command1, Text1, Picture1 };

// A control's name in the design: a member of a control group carries its index.
struct ControlName
{
    std::u16string_view name;
    int index; // kSingle for a control that is no group's member
};
inline constexpr int kSingle = -1;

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

inline constexpr ControlName kLabel1TitleName {u"Label1", 0};
inline constexpr ControlName kLabel1PromptName {u"Label1", 1};
inline constexpr ControlName kText2Name {u"Text2", kSingle};
inline constexpr ControlName kCommand1Name {u"Command1", 0};
inline constexpr ControlName kText1Name {u"Text1", 0};
inline constexpr ControlName kPicture1Name {u"Picture1", kSingle};

inline constexpr twips::Rect kLabel1Title {2400, 0, 4335, 375};
inline constexpr twips::Rect kLabel1Prompt {0, 480, 1815, 375};
inline constexpr twips::Rect kText2 {1800, 480, 615, 405};
inline constexpr twips::Rect kCommand1 {2520, 480, 1815, 495};
inline constexpr twips::Rect kText1 {120, 1080, 4335, 3855};
inline constexpr twips::Rect kPicture1 {4560, 1080, 3720, 3810};

inline constexpr Rgb kLabelBackground {255, 192, 128};
inline constexpr Rgb kButtonFace {128, 255, 128};

// Picture1 frames the diagram with a sunken border of this width on each side.
inline constexpr int kPictureBorderTwips = 30;
// The text boxes are sunken into the window by an edge of this width on each side.
inline constexpr int kTextBoxEdgeTwips = 30;
inline constexpr twips::Size kDiagramSize {
    kPicture1.width - 2 * kPictureBorderTwips, kPicture1.height - 2 * kPictureBorderTwips};

// Tab moves through these and back to the first; the first has the focus when the window opens.
// Labels never take the focus.
inline constexpr std::array kTabOrder {
    Control::Text1, Control::Text2, Control::Command1, Control::Picture1};

inline constexpr std::u16string_view kLabel1TitleText = u"Информатика - шах, сума в двоичен вид";
inline constexpr std::u16string_view kLabel1PromptText = u"Клетка - номер";
inline constexpr std::u16string_view kCommand1Caption = u"Въведи";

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

// For screen readers; nothing on screen shows these. Text2 is named by Label1(1).
inline constexpr std::u16string_view kText1AccessibleName = u"Условие и резултат";
inline constexpr std::u16string_view kPicture1AccessibleName = u"Шахматна диаграма";
inline constexpr std::u16string_view kPicture1AccessibleDescription
    = u"Черният цар е на c8, бяла пешка на c7, белият цар на d6.";

// The pictures, by file name in resources/. The diagram is also drawn at twice the size, for
// screens of twice the density.
inline constexpr std::u16string_view kDiagramFile = u"chess-diagram.jpg";
inline constexpr std::u16string_view kDiagramFile2x = u"chess-diagram@2x.jpg";
inline constexpr std::u16string_view kIconFile = u"hamburger.png";

} // namespace iveltrano_design
