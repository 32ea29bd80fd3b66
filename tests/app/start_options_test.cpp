// The command line: what each one starts with, or what it answers and with which exit code.

#include "app/start_options.h"

#include <gtest/gtest.h>

namespace {

using datafolder::Home;

// Feeds tables of command lines to the two steps that read them. The first, answerAtOnce, sees the
// whole line, options of the window system included, and answers only what can be settled before
// that system is reached; the second, parse, reads what is left once those options are taken out.
// A line ends either in start options or in a text with an exit code, never in both. Where both
// steps answer the same line, their texts must agree.
const QString User = QStringLiteral("/home/u/.local/share/Skladix");

// What a correct line is expected to start with; the defaults describe a bare "skladix".
struct Start
{
    // Unset means that no folder was named, which is not the same as an empty name: "--data=" is
    // refused.
    std::optional<QString> dataDir;
    bool fill = false;
    bool quit = false;
};

} // namespace

TEST(StartOptionsTest, StartsWithTheOptionsGiven)
{
    // The rows take a value after a space or after "=", and a name with one dash or two. The
    // folder is kept as typed: "-data" followed by "a b" gives "a b", and "shop" is not made
    // absolute.
    const struct
    {
        QStringList args;
        Start start;
    } cases[] = {
        {{"skladix"}, {}},
        {{"skladix", "--data", "/srv/shop"}, {"/srv/shop", false, false}},
        {{"skladix", "--data=shop", "--init"}, {"shop", true, false}},
        {{"skladix", "-data", "a b"}, {"a b", false, false}},
        {{"skladix", "--start-and-quit"}, {std::nullopt, false, true}},
        {{"skladix", "-platform", "offscreen", "--init"}, {std::nullopt, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // No value means there is nothing to answer yet and the start goes on. The line is passed
        // whole here, so "-platform offscreen" must not be taken for an unknown option.
        EXPECT_EQ(startoptions::answerAtOnce(c.args, Home::BesideProgram, User), std::nullopt);
        // QApplication takes its own options out before the whole line is read.
        QStringList args = c.args;
        // Drops the option with its value: "skladix -platform offscreen --init" becomes "skladix
        // --init". The size is checked first because a bare "skladix" has no args[1].
        if (args.size() > 1 && args[1] == "-platform")
            args.remove(1, 2);
        const startoptions::Parsed parsed = startoptions::parse(args, Home::BesideProgram, User);
        // Stops the test here on failure, as the lines below dereference start.
        ASSERT_TRUE(parsed.start);
        EXPECT_EQ(parsed.start->dataDir, c.start.dataDir);
        EXPECT_EQ(parsed.start->fillEmptyFolder, c.start.fill);
        EXPECT_EQ(parsed.start->startAndQuit, c.start.quit);
        // Joined, the two texts are empty only if both are, so one comparison covers both streams.
        EXPECT_EQ(parsed.output + parsed.error, QString());
    }
}

// The two folders play different parts: uploadFrom is the shop to be loaded, dataDir the folder
// whose settings name the server. They must not be mixed up whichever option comes first, as the
// last two rows check with "old" and "till".
TEST(StartOptionsTest, UploadNamesTheFolderToLoadAndTheDataFolderOfTheSettings)
{
    const struct
    {
        QStringList args;
        std::optional<QString> upload;
        std::optional<QString> dataDir;
    } cases[] = {
        {{"skladix"}, std::nullopt, std::nullopt},
        {{"skladix", "--upload", "/srv/old shop"}, "/srv/old shop", std::nullopt},
        {{"skladix", "--upload=old", "--data", "till"}, "old", "till"},
        {{"skladix", "--data", "till", "-upload", "old"}, "old", "till"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(startoptions::answerAtOnce(c.args, Home::BesideProgram, User), std::nullopt);
        // Must agree with parse for each spelling, "--upload=old" and "-upload old" alike.
        EXPECT_EQ(startoptions::asksUpload(c.args), c.upload.has_value());
        const startoptions::Parsed parsed = startoptions::parse(c.args, Home::BesideProgram, User);
        ASSERT_TRUE(parsed.start);
        EXPECT_EQ(parsed.start->uploadFrom, c.upload);
        EXPECT_EQ(parsed.start->dataDir, c.dataDir);
    }
}

TEST(StartOptionsTest, AWrongCommandLineIsRefusedOnTheErrorStream)
{
    const struct
    {
        QStringList args;
        QString error;
        bool atOnce; // known before the window system is reached
    } cases[] = {
        {{"skladix", "--dta", "x"}, "Неизвестный параметр: --dta", true},
        {{"skladix", "-platform", "offscreen", "-x"}, "Неизвестный параметр: -x", true},
        {{"skladix", "--data"}, "После --data не указана папка", true},
        {{"skladix", "--data="}, "После --data не указана папка", false},
        {{"skladix", "shop"}, "Лишний аргумент: shop", false},
        {{"skladix", "--upload"}, "После --upload не указана папка", true},
        {{"skladix", "--upload="}, "После --upload не указана папка", false},
        {{"skladix", "--upload", "old", "--init"}, "--upload не сочетается с --init", false},
        {{"skladix", "--upload", "old", "--start-and-quit"},
         "--upload не сочетается с --start-and-quit",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Each refusal ends with the same pointer to the help, so the rows hold just the part that
        // differs.
        const QString error = c.error + QStringLiteral("\nСправка: skladix --help\n");
        const auto early = startoptions::answerAtOnce(c.args, Home::BesideProgram, User);
        // An option left without its argument at the end of the line is caught early, while an
        // empty value after "=", a stray argument or a clash of options waits for parse.
        EXPECT_EQ(early.has_value(), c.atOnce);
        if (early) {
            EXPECT_EQ(early->error, error);
            EXPECT_EQ(early->exitCode, 2);
        }
        QStringList args = c.args;
        // Removes the window system's words wherever they stand; no row uses either of them as a
        // folder name or a stray argument.
        args.removeAll("-platform");
        args.removeAll("offscreen");
        const startoptions::Parsed parsed = startoptions::parse(args, Home::BesideProgram, User);
        // The full reading must refuse every row by itself, also those the early step has already
        // caught, with the same text and exit code.
        EXPECT_FALSE(parsed.start);
        EXPECT_EQ(parsed.error, error);
        EXPECT_EQ(parsed.output, QString());
        EXPECT_EQ(parsed.exitCode, 2);
    }
}

TEST(StartOptionsTest, HelpAndVersionAnswerAtOnceEvenBesideOptionsOfTheWindowSystem)
{
    for (const QStringList& args : {QStringList{"skladix", "--version"}, QStringList{"skladix", "-v"},
                                    QStringList{"skladix", "-platform", "xcb", "--version"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const auto parsed = startoptions::answerAtOnce(args, Home::BesideProgram, User);
        ASSERT_TRUE(parsed);
        // An answered line carries no start options even though its exit code is 0, so success
        // alone does not mean that the program goes on.
        EXPECT_FALSE(parsed->start);
        // Only the start of the version is compared, so a new minor number does not break the
        // test.
        EXPECT_TRUE(parsed->output.startsWith(QStringLiteral("Skladix 1.")));
        EXPECT_TRUE(parsed->output.endsWith(u'\n'));
        EXPECT_EQ(parsed->exitCode, 0);
    }
    const auto help = startoptions::answerAtOnce({"skladix", "-h"}, Home::BesideProgram, User);
    ASSERT_TRUE(help);
    // Help asked for by its short name in the early step and by its long name in the full reading
    // must be the same text.
    EXPECT_EQ(startoptions::parse({"skladix", "--help"}, Home::BesideProgram, User).output, help->output);
    EXPECT_TRUE(help->output.startsWith(QStringLiteral("Использование: skladix [параметры]\n")));
    for (const char* option : {"--help", "--version", "--data <папка>", "--init", "--upload <папка>"})
        EXPECT_TRUE(help->output.contains(QString::fromUtf8(option))) << option;
    // The hidden start for checks is not offered.
    EXPECT_FALSE(help->output.contains(QStringLiteral("start-and-quit")));
}

// The closing words of the help depend on the Home value: BesideProgram names the program's folder
// first and the user's folder as the fallback, UserData names the user's folder alone.
TEST(StartOptionsTest, TheHelpSaysWhereTheDataLiveWithoutAFolderNamed)
{
    const QString beside = startoptions::parse({"skladix", "--help"}, Home::BesideProgram, User).output;
    const QString user = startoptions::parse({"skladix", "--help"}, Home::UserData, User).output;
    EXPECT_TRUE(
        beside.endsWith(QStringLiteral("Без --data данные хранятся в папке программы, если в неё можно "
                                       "писать,\nиначе в папке ") +
                        User + ".\n"));
    EXPECT_TRUE(user.endsWith(QStringLiteral("Без --data данные хранятся в папке ") + User + ".\n"));
}
