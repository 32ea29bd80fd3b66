#include "app/application_setup.h"

#include <QApplication>
#include <QTranslator>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
