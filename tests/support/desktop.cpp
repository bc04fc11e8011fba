// SPDX-License-Identifier: MIT
#include "desktop.h"

#include "childprocesses.h"

void Desktop::stop(QProcess *process)
{
    ChildProcesses::stop(process);
}
