/*
 * Gives the fuzz targets one temporary folder per process, made on the first path() call and
 * shared by later inputs; put() replaces a file of the same name.
 */
#include "fuzz_folder.h"

#include "fuzz_check.h"

#include <QFile>
#include <QTemporaryDir>

namespace fuzzfolder {

QString path()
{
    static QTemporaryDir dir;
    FUZZ_CHECK(dir.isValid());
    return dir.path();
}

QString put(const QString& name, const QByteArray& bytes)
{
    QString file = path() + u'/' + name;
    QFile out(file);
    FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(out.write(bytes) == bytes.size());
    return file;
}

} // namespace fuzzfolder
