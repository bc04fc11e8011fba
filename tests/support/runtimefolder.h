// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTemporaryDir>

// Makes the private runtime folder (XDG_RUNTIME_DIR) of a session of the test's own inside
// `folder`, open to its owner alone, as the services that put their sockets there require.
// Sets `runtimeDir` to it and returns nothing, or returns why it cannot.
QString makeRuntimeFolder(const QTemporaryDir &folder, QString &runtimeDir);
