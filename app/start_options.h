#pragma once

#include "startup/data_folder.h"

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line.
namespace startoptions {

struct Options
{
    std::optional<QString> dataDir; // --data
    bool fillEmptyFolder = false;   // --init
    // Start, paint the main window once and end, every box written to the standard output instead of
    // shown: lets a check of an installed program start it where nobody can answer a box.
    bool startAndQuit = false;
    // --upload: load the shop of this folder into the empty server that the data folder's settings
    // name, without windows, and end.
    std::optional<QString> uploadFrom;
};

// What the command line asks for: a start with these options, or an answer and an end.
struct Parsed
{
    std::optional<Options> start;
    QString output; // for the standard output
    QString error;  // for the standard error
    int exitCode = 0;
};

// --help, --version and a wrong option are answered before the window system is reached, so that they
// work where there is no display; the arguments are the program's own, with the window system's
// options still among them.
std::optional<Parsed> answerAtOnce(const QStringList& arguments, datafolder::Home home,
                                   const QString& userDataDir);

// Whether the command line asks for an upload, which needs no window system.
bool asksUpload(const QStringList& arguments);

// The whole command line, the window system's options taken out of it.
Parsed parse(const QStringList& arguments, datafolder::Home home, const QString& userDataDir);

} // namespace startoptions
