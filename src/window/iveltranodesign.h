// SPDX-License-Identifier: MIT
#pragma once

#include "twips.h"

#include <QStringView>

// The window as it was designed: positions in twips, colours in RGB, texts as shown.
namespace iveltrano_design {

struct Rgb
{
    int red;
    int green;
    int blue;
};

inline constexpr QStringView kCaption
    = u"www.example.org Информатика - двоично представяне на сума";

inline constexpr twips::Size kClientSize {8415, 5040};
inline constexpr Rgb kBackground {192, 192, 255};

inline constexpr QStringView kFontFamily = u"Times New Roman";
inline constexpr int kFontPointSize = 12;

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

inline constexpr QStringView kLabel1TitleText = u"Информатика - шах, сума в двоичен вид";
inline constexpr QStringView kLabel1PromptText = u"Клетка - номер";
inline constexpr QStringView kCommand1Caption = u"Въведи";

inline constexpr QStringView kTaskStatement
    = u"Шахматната дъска има 64 клетки. Легендата твърди, че създателят на играта поискал като "
      u"награда жито като броят зърна се изчислявал по следния начин:\r\n"
      u"В първата клетка да има едно зърно. Всяка поредна клетка да има два пъти повече брой "
      u"зърна от предходната. \r\n"
      u"Да се реализира проект, представящ вътрешнопредметни връзки в Информатика.\r\n"
      u"Тема на проекта: Информатика - шах, сума в двоичен вид.\r\n"
      u"Да се изчисли общия брой зърна от всички N клетки, където N е естествено число от "
      u"интервала [1..64] и се въвежда в текстово поле. Получената сума да се представи в "
      u"двоичен вид.\r\n";

// For screen readers; nothing on screen shows these.
inline constexpr QStringView kText1AccessibleName = u"Условие и резултат";
inline constexpr QStringView kPicture1AccessibleName = u"Шахматна диаграма";
inline constexpr QStringView kPicture1AccessibleDescription
    = u"Черният цар е на c8, бяла пешка на c7, белият цар на d6.";

inline constexpr QStringView kDiagramResource = u":/chess-diagram.jpg";
// The same diagram drawn at twice the size, for screens of twice the density.
inline constexpr QStringView kDiagramResource2x = u":/chess-diagram@2x.jpg";
inline constexpr QStringView kIconResource = u":/hamburger.png";

} // namespace iveltrano_design
