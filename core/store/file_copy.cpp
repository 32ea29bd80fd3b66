/*
 * Reads the source whole into memory before fileio::replace touches the target, so a failed read
 * leaves the target alone.
 */
#include "store/file_copy.h"

#include "store/file_io.h"
#include "store/file_kind.h"

#include <QFile>

namespace filecopy {

QString damagedPath(const QString& path, const QString& stamp)
{
    return path + QStringLiteral(".damaged-") + stamp;
}

bool copyWhole(const QString& source, const QString& target)
{
    if (!filekind::isRegular(source) || !filekind::isRegularOrMissing(target))
        return false;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so only the error state tells.
    if (file.error() != QFileDevice::NoError)
        return false;
    return fileio::replace(target, bytes);
}

} // namespace filecopy
