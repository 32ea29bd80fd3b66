/*
 * Turns the command line into either Options to start with or a text and an exit code to end with.
 * answerAtOnce works while the window system's options are still among the arguments and returns
 * nothing when it has no answer to give; parse expects them gone and returns a result in every
 * case. These two and asksUpload each fill a fresh parser through addOptions, so they know the
 * same options. Help and version end with code 0, a refusal with code 2.
 */
#include "app/start_options.h"

#include "app/build_settings.h"

#include <QCommandLineParser>
#include <QDir>

namespace startoptions {

namespace {

const QCommandLineOption Help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption Version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
// The value name makes the parser take the next argument, or the part after an equals sign, as the
// option's value. Init and StartAndQuit have no value name and are plain flags.
const QCommandLineOption Data(QStringLiteral("data"), QString(), QStringLiteral("папка"));
const QCommandLineOption Init(QStringLiteral("init"));
const QCommandLineOption StartAndQuit(QStringLiteral("start-and-quit"));
const QCommandLineOption Upload(QStringLiteral("upload"), QString(), QStringLiteral("папка"));

const QString HelpHint = QStringLiteral("Справка: skladix --help\n");

// The options QApplication takes out of the command line itself, with or without a value.
const QStringList WindowSystemOptions = {"platform",
                                         "platformpluginpath",
                                         "platformtheme",
                                         "plugin",
                                         "qwindowgeometry",
                                         "qwindowicon",
                                         "qwindowtitle",
                                         "qmljsdebugger",
                                         "reverse",
                                         "session",
                                         "display",
                                         "geometry",
                                         "title",
                                         "name",
                                         "visual",
                                         "style",
                                         "stylesheet",
                                         "widgetcount",
                                         "nograb",
                                         "dograb",
                                         "sync",
                                         "fn",
                                         "font",
                                         "bg",
                                         "background",
                                         "fg",
                                         "foreground",
                                         "btn",
                                         "button",
                                         "im",
                                         "inputstyle",
                                         "cmap",
                                         "ncols"};

// The options' own descriptions are not used: the help is written whole here, in Russian, whatever
// translations of Qt are installed.
void addOptions(QCommandLineParser& parser)
{
    // By default Qt would split -data into the letters d, a, t and a. In this mode it means
    // --data, and a window system option typed with one dash, such as -platform, comes out as a
    // whole name that can be found in WindowSystemOptions.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({Help, Version, Data, Init, StartAndQuit, Upload});
}

QString helpText(datafolder::Home home, const QString& userDataDir)
{
    const QString user = QDir::toNativeSeparators(userDataDir);
    const QString withoutData =
        home == datafolder::Home::UserData
            ? QStringLiteral("Без --data данные хранятся в папке %1.\n").arg(user)
            : QStringLiteral("Без --data данные хранятся в папке программы, если в неё можно писать,\n"
                             "иначе в папке %1.\n")
                  .arg(user);
    return QStringLiteral("Использование: skladix [параметры]\n"
                          "Skladix: учёт товаров и продаж небольшого магазина.\n"
                          "\n"
                          "Параметры:\n"
                          "  -h, --help       Показать эту справку и выйти.\n"
                          "  -v, --version    Показать версию программы и выйти.\n"
                          "  --data <папка>   Хранить данные в этой папке. Папка, которой ещё нет,\n"
                          "                   создаётся с пустой базой.\n"
                          "  --init           Создать пустую базу в папке данных, если в ней нет\n"
                          "                   ни одного из файлов Base.db, List.db и Sale.db.\n"
                          "  --upload <папка> Загрузить базу из папки на сервер, названный в настройках\n"
                          "                   папки данных (settings.ini, раздел Server), и выйти.\n"
                          "                   База на сервере должна быть пустой.\n"
                          "\n") +
           withoutData;
}

// Call it only when Help or Version is set: whatever is not help is answered as version. With both
// given, help wins.
Parsed answer(const QCommandLineParser& parser, datafolder::Home home, const QString& userDataDir)
{
    if (parser.isSet(Help))
        return {std::nullopt, helpText(home, userDataDir), {}, 0};
    return {std::nullopt, QStringLiteral("Skladix " SKLADIX_VERSION "\n"), {}, 0};
}

// Code 2 tells a wrong command line from an upload that failed, which ends with 1.
Parsed refusal(const QString& text)
{
    return {std::nullopt, {}, text + u'\n' + HelpHint, 2};
}

// An unknown option or a --data without its folder, after a parse that failed; the window system's
// own options are passed over while they are still there.
std::optional<Parsed> wrongOption(const QCommandLineParser& parser, const QStringList& arguments,
                                  bool windowSystemOptionsStillThere)
{
    for (const QString& name : parser.unknownOptionNames()) {
        if (windowSystemOptionsStillThere && WindowSystemOptions.contains(name))
            continue;
        // The parser gives names without their dashes, so these are put back by length: x is shown
        // as -x, and foo as --foo even if it was typed -foo.
        const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return refusal(QStringLiteral("Неизвестный параметр: %1").arg(dashes + name));
    }
    // An option at the very end has no folder after it. The section call keeps what follows the
    // last dash, so --data gives data, which is one of the option's names. The size check keeps
    // the program's own path, the first argument, from being compared.
    for (const QCommandLineOption* withFolder : {&Data, &Upload})
        if (arguments.size() > 1 && withFolder->names().contains(arguments.last().section(u'-', -1)))
            return refusal(QStringLiteral("После --%1 не указана папка").arg(withFolder->names().first()));
    // Nothing recognised: answerAtOnce passes this on as no answer, while parse falls back to the
    // parser's own error text.
    return std::nullopt;
}

} // namespace

std::optional<Parsed> answerAtOnce(const QStringList& arguments, datafolder::Home home,
                                   const QString& userDataDir)
{
    QCommandLineParser parser;
    addOptions(parser);
    // The window system's options are still here and unknown to the parser; what it did read counts.
    const bool parsed = parser.parse(arguments);
    // Comes before the look at parsed: with -platform offscreen --help the parse fails on
    // platform, yet the help must still be shown.
    if (parser.isSet(Help) || parser.isSet(Version))
        return answer(parser, home, userDataDir);
    if (parsed)
        return std::nullopt;
    // Arguments are not looked at here: a value of a window system's option looks like one.
    return wrongOption(parser, arguments, true);
}

bool asksUpload(const QStringList& arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    // The result is ignored on purpose, since window system options may make the parse fail; an
    // --upload that was read still counts.
    parser.parse(arguments);
    return parser.isSet(Upload);
}

// Refuses at the first problem found, so the order of the checks decides which message appears
// when several things are wrong.
Parsed parse(const QStringList& arguments, datafolder::Home home, const QString& userDataDir)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments)) {
        if (const auto wrong = wrongOption(parser, arguments, false))
            return *wrong;
        // Reached by failures that are neither an unknown option nor a missing folder, such as
        // --init=1, where a flag is given a value.
        return refusal(QStringLiteral("Неверная командная строка: %1").arg(parser.errorText()));
    }
    if (parser.isSet(Help) || parser.isSet(Version))
        return answer(parser, home, userDataDir);
    // With the window system's options and their values taken out, a bare word belongs to nothing
    // and is refused. Only the first is named.
    if (!parser.positionalArguments().isEmpty())
        return refusal(QStringLiteral("Лишний аргумент: %1").arg(parser.positionalArguments().first()));
    Options options;
    if (parser.isSet(Data)) {
        // An option given twice yields its last value. An empty one, as in --data= or --data "",
        // passes the parser and is caught by the check below.
        const QString folder = parser.value(Data);
        if (folder.isEmpty())
            return refusal(QStringLiteral("После --data не указана папка"));
        options.dataDir = folder;
    }
    options.fillEmptyFolder = parser.isSet(Init);
    options.startAndQuit = parser.isSet(StartAndQuit);
    // --data may stand beside --upload: it names the folder whose settings hold the server, while
    // --upload names the folder to read.
    if (parser.isSet(Upload)) {
        const QString folder = parser.value(Upload);
        if (folder.isEmpty())
            return refusal(QStringLiteral("После --upload не указана папка"));
        // The upload starts no program over the data folder.
        for (const QCommandLineOption* start : {&Init, &StartAndQuit})
            if (parser.isSet(*start))
                return refusal(QStringLiteral("--upload не сочетается с --%1").arg(start->names().first()));
        options.uploadFrom = folder;
    }
    return {options, {}, {}, 0};
}

} // namespace startoptions
