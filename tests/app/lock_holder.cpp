// Holds the lock of the data folder named on its command line, as a running copy of the program does,
// until it is killed. Prints "locked" once it holds it.
#include "store/folder_lock.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    FolderLock lock(QString::fromLocal8Bit(argv[1]));
    if (lock.take() != FolderLock::Taken::Yes)
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
