/*
 * Runs the registered benchmarks, or a single measured opening or start-up when given its option
 * and a data folder.
 */
#include "app/application_setup.h"
#include "bench/bench_support.h"

#include <QApplication>
#include <QTranslator>
#include <benchmark/benchmark.h>
#include <cstring>

int main(int argc, char** argv)
{
    // Has to come before QApplication, which chooses its platform plugin while it is constructed.
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], OpenOnceOption) == 0)
        return openOnce(QString::fromLocal8Bit(argv[2]));
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);
    if (argc == 3 && std::strcmp(argv[1], StartOnceOption) == 0)
        return startOnce(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
