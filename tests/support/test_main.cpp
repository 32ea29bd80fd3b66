#include "app/application_setup.h"

#include <QApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Windows under test need no display unless one is asked for.
void useOffscreenPlatformUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
