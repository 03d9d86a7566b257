/*
 * Checks how the program's arguments become a mode and batch options, and how prefecture items
 * become ticks. The parsing tests go through one helper that puts the program name in front, then
 * look at the mode, the error line or the options that come back. The help and version texts are
 * compared with the options and exit codes they have to mention. The last test calls the
 * prefecture matching directly with a short list of its own, so it does not depend on the parser.
 */
#include "batch/BatchConditions.h"
#include "batch/CommandLine.h"

#include <gtest/gtest.h>

namespace {

CommandLine parsed(const QStringList &arguments)
{
    // The program name takes the place of argv[0], so the cases list only what a user types after
    // it.
    return parseCommandLine(QStringList{QStringLiteral("permore")} + arguments);
}

TEST(CommandLine, ModesAndRefusals)
{
    using Mode = CommandLine::Mode;
    const struct Case
    {
        const char *name;
        QStringList arguments;
        Mode mode;
        // Left empty where no refusal is expected; the contains check below then passes for any
        // text, and such a row pins only the mode.
        QString errorNames; // what the error line names
    } cases[] = {
        {"NoArgumentsOpenTheWindow", {}, Mode::Window, {}},
        {"Help", {QStringLiteral("--batch"), QStringLiteral("--help")}, Mode::Help, {}},
        {"Version", {QStringLiteral("--version")}, Mode::Version, {}},
        {"Batch", {QStringLiteral("--batch"), QStringLiteral("--output"), QStringLiteral("a.csv")}, Mode::Batch, {}},
        {"MonthlyWithItsFolder",
         {QStringLiteral("--batch"), QStringLiteral("--monthly"), QStringLiteral("/m")},
         Mode::Batch,
         {}},
        {"ResumeNeedsNoOutput", {QStringLiteral("--batch"), QStringLiteral("--resume")}, Mode::Batch, {}},
        {"UnknownOption",
         {QStringLiteral("--batch"), QStringLiteral("--monthy")},
         Mode::Invalid,
         QStringLiteral("--monthy")},
        {"MissingValue",
         {QStringLiteral("--batch"), QStringLiteral("--output")},
         Mode::Invalid,
         QStringLiteral("--output")},
        {"BatchOptionWithoutBatch", {QStringLiteral("--monthly")}, Mode::Invalid, QStringLiteral("--monthly")},
        {"ArgumentWithoutBatch", {QStringLiteral("list.csv")}, Mode::Invalid, QStringLiteral("list.csv")},
        {"ResumeWithNew",
         {QStringLiteral("--batch"), QStringLiteral("--resume"), QStringLiteral("--new")},
         Mode::Invalid,
         QStringLiteral("--new")},
        {"OutputWithMonthly",
         {QStringLiteral("--batch"), QStringLiteral("--monthly"), QStringLiteral("--output"), QStringLiteral("a.csv")},
         Mode::Invalid,
         QStringLiteral("--output")},
        {"TwoMonthlyFolders",
         {QStringLiteral("--batch"), QStringLiteral("--monthly"), QStringLiteral("/a"), QStringLiteral("/b")},
         Mode::Invalid,
         QStringLiteral("/b")},
        {"FolderWithoutMonthly",
         {QStringLiteral("--batch"), QStringLiteral("--output"), QStringLiteral("a.csv"), QStringLiteral("/m")},
         Mode::Invalid,
         QStringLiteral("/m")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine commandLine = parsed(c.arguments);
        EXPECT_EQ(commandLine.mode, c.mode) << commandLine.error.toStdString();
        EXPECT_TRUE(commandLine.error.contains(c.errorNames)) << commandLine.error.toStdString();
        // A refusal has to stay on one line, whatever argument it quotes.
        EXPECT_FALSE(commandLine.error.contains(QLatin1Char('\n')));
    }
}

TEST(CommandLine, OptionsReadAsGiven)
{
    // The value "13, 14" is split at the comma and loses its space, and the second --prefectures
    // adds to the first instead of replacing it, giving 13, 14, 大阪府. The folder comes last, after
    // other options, and still belongs to --monthly.
    const CommandLine commandLine = parsed({QStringLiteral("--batch"), QStringLiteral("--prefectures"),
                                            QStringLiteral("13, 14"), QStringLiteral("--prefectures"),
                                            QStringLiteral("大阪府"), QStringLiteral("--monthly"),
                                            QStringLiteral("--fetch-all"), QStringLiteral("--extra-columns"),
                                            QStringLiteral("--xlsx"), QStringLiteral("/lists")});
    // Stops here on a refusal, since the options compared below would mean nothing.
    ASSERT_EQ(commandLine.mode, CommandLine::Mode::Batch);
    EXPECT_EQ(commandLine.batch.prefectures,
              (QStringList{QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("大阪府")}));
    EXPECT_TRUE(commandLine.batch.monthly);
    EXPECT_TRUE(commandLine.batch.fetchAll);
    EXPECT_TRUE(commandLine.batch.extraColumns);
    EXPECT_TRUE(commandLine.batch.workbook);
    EXPECT_EQ(commandLine.batch.monthlyFolder, QStringLiteral("/lists"));
}

TEST(CommandLine, HelpListsEveryOptionAndExitCode)
{
    const QString help = helpText();
    for (const char *option : {"--batch", "--prefectures", "--output", "--previous", "--fetch-all", "--extra-columns",
                               "--xlsx", "--resume", "--new", "--monthly", "--help", "--version"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(option))) << option;
    // The spaces on both sides keep a digit inside other help text from counting as an exit code.
    for (const char *code : {"  0  ", "  2  ", "  3  ", "  4  ", "  5  "})
        EXPECT_TRUE(help.contains(QString::fromLatin1(code))) << code;
    EXPECT_EQ(versionText(), QStringLiteral("permore " PERMORE_VERSION "\n"));
}

TEST(PrefectureTicks, CodesAndNames)
{
    // Codes count from 1 by position in this list, so 東京都 is 3 here and "03" ticks index 2. With
    // four entries, 5 is already out of range.
    const QStringList prefectures = {QStringLiteral("北海道"), QStringLiteral("青森県"), QStringLiteral("東京都"),
                                     QStringLiteral("大阪府")};
    const struct Case
    {
        const char *name;
        QStringList items;
        // Otherwise one flag for each prefecture, in list order.
        QVector<bool> ticked; // empty: refused
        QString unknown;
    } cases[] = {
        {"Codes", {QStringLiteral("1"), QStringLiteral("03")}, {true, false, true, false}, {}},
        {"Names", {QStringLiteral("東京都"), QStringLiteral("大阪")}, {false, false, true, true}, {}},
        {"HokkaidoKeepsItsSuffix", {QStringLiteral("北海")}, {}, QStringLiteral("北海")},
        {"CodeOutOfRange", {QStringLiteral("1"), QStringLiteral("5")}, {}, QStringLiteral("5")},
        {"Zero", {QStringLiteral("0")}, {}, QStringLiteral("0")},
        {"UnknownName", {QStringLiteral("東京府")}, {}, QStringLiteral("東京府")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString unknown;
        const std::optional<QVector<bool>> ticked = prefectureTicks(c.items, prefectures, &unknown);
        // One bad item refuses the whole list: "1" followed by "5" gives no ticks at all, not just
        // the first.
        EXPECT_EQ(ticked.has_value(), !c.ticked.isEmpty());
        if (ticked) {
            EXPECT_EQ(*ticked, c.ticked);
        }
        // Names the refused item as it was typed, and stays empty when every item matched.
        EXPECT_EQ(unknown, c.unknown);
    }
}

} // namespace
