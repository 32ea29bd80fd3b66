#include "app/application_setup.h"
#include "app/build_settings.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "store/app_state.h"
#include "store/clock.h"
#include "ui/qt_interaction.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);

    // The data live next to the executable.
    AppState state(QApplication::applicationDirPath());
    QtInteraction ui;
    SystemClock clock;
    Context context{state, ui, clock, QStringLiteral(SKLADIX_SUPPORT_MAIL),
                    QUrl(QStringLiteral(SKLADIX_WEB_PAGE))};
    Windows windows(context);
    windows.form1().move(202, 114);
    windows.form1().show();
    return app.exec();
}
