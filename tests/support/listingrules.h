// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// The task's answer stated as rules, independent of the code that builds it: cell i holds
// 2^(i-1) grains, "1" and i-1 zeros in binary, and N cells hold N ones.
namespace listingrules {

// The number of cells a listing shows, or 0 for the prompt; -1 (and a reason) for any text
// that is neither the prompt nor a well-formed listing of 1 to 99 cells.
int cellsShown(QStringView answer, QString *whyMalformed = nullptr);

// How many cells a text of at most two characters asks for: 0 when it asks for none.
// Blanks, tabs and line feeds do not count; then a digit or two, a sign and a digit, or a digit
// and a point give the count; a leading point gives a fraction, below one.
int cellsAskedBy(QStringView countText);

} // namespace listingrules
