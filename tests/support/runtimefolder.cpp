// SPDX-License-Identifier: MIT
#include "runtimefolder.h"

#include <QDir>
#include <QFile>

QString makeRuntimeFolder(const QTemporaryDir &folder, QString &runtimeDir)
{
    if (!folder.isValid())
        return QStringLiteral("no temporary folder: ") + folder.errorString();
    runtimeDir = folder.filePath(QStringLiteral("run"));
    if (!QDir().mkdir(runtimeDir)
        || !QFile::setPermissions(
            runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("no runtime folder");
    return {};
}
