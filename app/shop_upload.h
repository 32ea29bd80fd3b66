#pragma once

#include "app/start_options.h"

#include <QString>

// skladix --upload: a shop's folder loaded onto the empty server that a data folder's settings name,
// without windows, for an administrator.
namespace shopupload {

// What was loaded on the standard output, or why nothing was on the standard error; exit code 0 or 1.
// The folder is locked while it is read, and a write into it cut off by a crash is settled first, as
// a start over it would.
startoptions::Parsed run(const QString& dataDir, const QString& folder);

} // namespace shopupload
