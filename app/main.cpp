/*
 * Takes the program from its command line to a running event loop or an exit code. Arguments are
 * examined in stages: answers that need no application object, then an upload under
 * QCoreApplication, then the window under QApplication. A stage that ends the run returns through
 * answer, which prints its texts; otherwise the data folder is chosen, Program is started on it
 * and its main window is shown.
 */
#include "app/application_setup.h"
#include "app/build_settings.h"
#include "app/main_window.h"
#include "app/printed_interaction.h"
#include "app/program.h"
#include "app/quit_after_paint.h"
#include "app/shop_upload.h"
#include "app/start_options.h"
#include "common/qt_interaction.h"
#include "startup/data_folder.h"
#include "store/clock.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdio>

namespace {

constexpr datafolder::Home Home =
    SKLADIX_SYSTEM_INSTALL ? datafolder::Home::UserData : datafolder::Home::BesideProgram;

QString userDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

int answer(const startoptions::Parsed& parsed)
{
    std::fputs(parsed.output.toUtf8().constData(), stdout);
    std::fputs(parsed.error.toUtf8().constData(), stderr);
    return parsed.exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    // The user's data folder is named after the program.
    QCoreApplication::setApplicationName(QStringLiteral("Skladix"));
    QStringList arguments;
    // QCoreApplication::arguments() needs an application object, and none exists yet.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const auto early = startoptions::answerAtOnce(arguments, Home, userDataDir()))
        return answer(*early);
    // An upload opens no window, so it needs no window system.
    if (startoptions::asksUpload(arguments)) {
        // Qt allows one application object at a time. This block returns on each path, so the
        // QApplication below is never built beside this one.
        QCoreApplication core(argc, argv);
        const startoptions::Parsed parsed = startoptions::parse(arguments, Home, userDataDir());
        if (!parsed.start)
            return answer(parsed);
        const QString programDir = QCoreApplication::applicationDirPath();
        return answer(
            shopupload::run(datafolder::choose(parsed.start->dataDir, programDir,
                                               QFileInfo(programDir).isWritable(), userDataDir(), Home),
                            *parsed.start->uploadFrom));
    }

    QApplication app(argc, argv);
    QTranslator qtTranslator;
    setUpApplication(app, qtTranslator);
    // Asked of the application, whose constructor takes out the options Qt handles itself, such as
    // -style.
    const startoptions::Parsed parsed = startoptions::parse(QApplication::arguments(), Home, userDataDir());
    if (!parsed.start)
        return answer(parsed);
    const startoptions::Options& options = *parsed.start;

    QtInteraction shownUi;
    PrintedInteraction printedUi(stdout);
    Interaction& ui = options.startAndQuit ? static_cast<Interaction&>(printedUi) : shownUi;
    SystemClock clock;
    const QString programDir = QApplication::applicationDirPath();
    const QString dataDir = datafolder::choose(options.dataDir, programDir,
                                               QFileInfo(programDir).isWritable(), userDataDir(), Home);
    // Declared after ui, clock and app, so it is destroyed before them; it is handed references to
    // the first two.
    const auto program = Program::start(
        dataDir, ui, clock, QStringLiteral(SKLADIX_SUPPORT_MAIL), QUrl(QStringLiteral(SKLADIX_WEB_PAGE)),
        options.fillEmptyFolder ? datafolder::FillWhen::MissingOrNoDataFiles : datafolder::FillWhen::Missing);
    if (!program)
        return 1;
    TForm1& main = program->windows().form1();
    QuitAfterPaint quit;
    // Installed before show(), so that the first paint cannot be missed.
    if (options.startAndQuit)
        main.installEventFilter(&quit);
    main.move(202, 114);
    main.show();
    return app.exec();
}
