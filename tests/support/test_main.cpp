#include "app/application_setup.h"

#include <QApplication>
#include <QTranslator>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Every window test runs headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
