// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What a user reads in the output box, written out by hand, with the "\n" line ends that the box
// and the clipboard give back.
namespace expected {

inline const QString kStatement = QStringLiteral(
    "Шахматната дъска има 64 клетки. Легендата твърди, че създателят на играта поискал като "
    "награда жито като броят зърна се изчислявал по следния начин:\n"
    "В първата клетка да има едно зърно. Всяка поредна клетка да има два пъти повече брой зърна "
    "от предходната. \n"
    "Да се реализира проект, представящ вътрешнопредметни връзки в Информатика.\n"
    "Тема на проекта: Информатика - шах, сума в двоичен вид.\n"
    "Да се изчисли общия брой зърна от всички N клетки, където N е естествено число от интервала "
    "[1..64] и се въвежда в текстово поле. Получената сума да се представи в двоичен вид.\n");

inline const QString kPrompt = QStringLiteral("До коя клетка!");

inline const QString kListingOfThree
    = QStringLiteral("позиция 1 = 1\nпозиция 2 = 10\nпозиция 3 = 100\nСума в двоичен вид: 111");

inline const QString kCaption
    = QStringLiteral("www.example.org Информатика - двоично представяне на сума");

} // namespace expected
