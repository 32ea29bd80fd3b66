#include "app/application_setup.h"

#include <QApplication>
#include <QTranslator>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
