#include "app/application_setup.h"
#include "app/build_settings.h"
#include "app/main_window.h"
#include "app/program.h"
#include "common/qt_interaction.h"
#include "store/clock.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);

    QtInteraction ui;
    SystemClock clock;
    // The data live next to the executable.
    const auto program =
        Program::start(QApplication::applicationDirPath(), ui, clock, QStringLiteral(SKLADIX_SUPPORT_MAIL),
                       QUrl(QStringLiteral(SKLADIX_WEB_PAGE)));
    if (!program)
        return 1;
    TForm1& main = program->windows().form1();
    main.move(202, 114);
    main.show();
    return app.exec();
}
