#pragma once

#include <QByteArray>
#include <QString>

// A folder of the fuzzer's own in which the readers that take a path find their input.
namespace fuzzfolder {

QString path();
// Writes the bytes to a file of the folder and gives its path.
QString put(const QString& name, const QByteArray& bytes);

} // namespace fuzzfolder
