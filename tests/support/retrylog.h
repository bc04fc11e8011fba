// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A test that must try something again, because of another project's fault it cannot avoid,
// says so here: one line, naming the fault (its upstream report, or the version seen with it),
// added to the file CHESS_RETRY_LOG names and warned of. make test counts the lines, so that a
// retry is never a silent pass.
namespace RetryLog {
void note(const QString &what);
}
