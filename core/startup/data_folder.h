#pragma once

#include <QString>
#include <optional>

// Where the shop's files live and how a new shop's folder comes to hold them. Only a folder that the
// program makes itself is filled without being asked: an existing folder without the goods file may be
// a damaged shop, or a disk that is not mounted, and is read as it is.
namespace datafolder {

// Where the data live when no folder is named: beside the program (a program folder of the user's
// own), or in the user's data folder (a program installed for the whole system).
enum class Home { BesideProgram, UserData };

// The folder named on the command line when there is one; else the program's folder when the data
// live beside it and the user may write there; else the user's data folder.
QString choose(const std::optional<QString>& named, const QString& programDir, bool programDirWritable,
               const QString& userDataDir, Home home);

// What a folder holds of the shop's files (the goods file, the category tree and the sales journal).
enum class Found { Missing, NoDataFiles, DataFiles };
Found look(const QString& dir);

// When a folder is given empty data files: only when it was missing, or also when it holds none.
enum class FillWhen { Missing, MissingOrNoDataFiles };

struct Prepared
{
    enum class Outcome { AsFound, Filled, Failed };
    Outcome outcome;
    QString failedPath; // the folder or file that could not be made, on failure
};

// Makes a missing folder (with its parents) and, when FillWhen says so, writes an empty goods file,
// category tree and sales journal into it, each whole or not at all. On failure nothing of what was
// made stays behind.
Prepared prepare(const QString& dir, FillWhen when);

} // namespace datafolder
