// SPDX-License-Identifier: MIT
#include "desktop.h"

#include "xsession.h"

void Desktop::stop(QProcess *process)
{
    XSession::stop(process);
}
