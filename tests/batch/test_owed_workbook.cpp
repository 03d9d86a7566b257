// A month whose list is finished without its workbook: the workbook made
// from the finished files alone, which stay as they are, or, where it
// cannot be put, the reason and when it is tried again.

#include "WorkbookReader.h"
#include "batch/BatchExit.h"
#include "batch/OwedWorkbook.h"
#include "crawl/LostHits.h"
#include "extract/CsvFile.h"
#include "extract/RowChanges.h"
#include "extract/Workbook.h"
#include "platform/AnsiCodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Puts a finished month into a temporary folder: the sample list, a change report and a file of
// lost hits. What makeOwedWorkbook says goes through outlets into said, errors and notified, and a
// test compares these and the folder with the snapshot in before.
class OwedWorkbookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(PERMORE_SAMPLE_LIST), list));
        writeLines(changeReportPath(list),
                   {changeReportHeader(),
                    {QStringLiteral("新規"), QStringLiteral("00000201"), QStringLiteral("札幌営業所"),
                     QStringLiteral("全国ネット不動産株式会社"), QString()}});
        writeLines(lostHitsPath(list),
                   {{QStringLiteral("都道府県"), QStringLiteral("件目"), QStringLiteral("業者ID"),
                     QStringLiteral("事業所名"), QStringLiteral("理由")},
                    {QStringLiteral("北海道"), QStringLiteral("7"), QStringLiteral("01000007"), QStringLiteral("本店"),
                     QStringLiteral("サイトがこの業者のページを表示しません")}});
        // Taken after the three files are written and before any workbook exists:
        // expectSourcesUntouched and withWorkbook both treat before as the whole set of finished
        // files.
        for (const QString &file : folderEntries())
            before.insert(file, bytesOf(folder.filePath(file)));
        // Log mode with the clock fixed at 0, so errors gets plain lines without the terminal's
        // erase sequence.
        outlets.progress = ProgressLine([this](const QByteArray &bytes) { errors += QString::fromUtf8(bytes); }, false,
                                        [] { return qint64(0); });
        outlets.writeOut = [this](const QString &line) { said << line; };
        outlets.notify = [this](const QString &summary, const QString &body) { notified << summary << body; };
        // This sentence and the next differ, so a test can tell which was used; the failing run is
        // expected to give the workbook's.
        outlets.whenItGoesOn = [] { return QStringLiteral("続きは次の夜に自動で再開します。"); };
        outlets.whenWorkbookIsMade = [] { return QStringLiteral("Excel ブックは次の夜に自動で作成します。"); };
    }

    // Writes the fields quoted and comma-separated in the ANSI code page, each line ended by CRLF.
    // It returns void because ASSERT_TRUE needs that; a failed open leaves only this helper, and
    // SetUp carries on.
    static void writeLines(const QString &path, const QList<QStringList> &lines)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QStringList &fields : lines) {
            QStringList quoted;
            for (const QString &field : fields)
                quoted << csvQuoted(field);
            file.write(toAnsi(quoted.join(QLatin1Char(','))) + "\r\n");
        }
    }

    // A file that cannot be opened gives an empty array, so a finished file with content that has
    // vanished shows up as changed in expectSourcesUntouched.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Directories count as well, since one test puts a directory at the workbook's name; sorting
    // lets the result be compared with withWorkbook as a plain list.
    QStringList folderEntries() const
    {
        QStringList entries = QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        entries.sort();
        return entries;
    }

    // The finished files and the workbook's name, and nothing else.
    QStringList withWorkbook() const
    {
        QStringList entries = QStringList(before.keys()) << QFileInfo(workbook).fileName();
        entries.sort();
        return entries;
    }

    // The finished files are as they were.
    void expectSourcesUntouched() const
    {
        for (auto file = before.cbegin(); file != before.cend(); ++file)
            EXPECT_EQ(bytesOf(folder.filePath(file.key())), file.value()) << file.key().toStdString();
    }

    QTemporaryDir folder;
    // Members are initialised in the order they are declared, so folder has to stay above list,
    // and list above workbook.
    const QString list = folder.filePath(QStringLiteral("宅建業者一覧_2027-03.csv"));
    const QString workbook = workbookPath(list);
    QMap<QString, QByteArray> before;
    BatchOutlets outlets;
    QStringList said;
    QString errors;
    // Two entries per notification, the summary and then the body.
    QStringList notified;
};

TEST_F(OwedWorkbookTest, ItIsMadeFromTheFinishedFilesAlone)
{
    EXPECT_EQ(makeOwedWorkbook(OwedWorkbook{list, true}, outlets), BatchExit::Completed);

    const WorkbookContent book = readWorkbook(workbook);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.sheetNames(),
              (QStringList{QStringLiteral("一覧"), QStringLiteral("変更"), QStringLiteral("未取得")}));
    // One row per line of the CSV, header included; this holds while each line ends in a newline
    // and no field contains one.
    EXPECT_EQ(book.sheet(QStringLiteral("一覧"))->rows.size(), int(bytesOf(list).count('\n')));
    // Row 0 is the header, so row 1 is the single entry SetUp wrote.
    EXPECT_EQ(book.sheet(QStringLiteral("変更"))->values(1).mid(0, 3),
              (QStringList{QStringLiteral("新規"), QStringLiteral("00000201"), QStringLiteral("札幌営業所")}));
    // Column 2 is the broker's ID, whose leading zero has to survive the way into the sheet.
    EXPECT_EQ(book.sheet(QStringLiteral("未取得"))->values(1).value(2), QStringLiteral("01000007"));
    expectSourcesUntouched();
    EXPECT_EQ(folderEntries(), withWorkbook()) << "nothing else is left";
    EXPECT_EQ(said,
              (QStringList{QStringLiteral("今月の一覧は作成済みです: ") + list,
                           QStringLiteral("Excel ブックを作成しました: ") + workbook}));
    EXPECT_EQ(notified, (QStringList{QStringLiteral("今月の一覧の Excel ブックを作成しました"), workbook}));
}

// Something that is no workbook stands at its name: the run fails as a run
// whose workbook cannot be written fails, with the reason and when it is
// tried again, and leaves no partial file.
TEST_F(OwedWorkbookTest, OneThatCannotBePutInPlaceIsToldAndTriedAgainLater)
{
    // A file cannot replace a directory, so putting the workbook in place fails with EISDIR, the
    // error whose system text is looked for below.
    ASSERT_TRUE(QDir().mkpath(workbook));
    EXPECT_EQ(makeOwedWorkbook(OwedWorkbook{list, true}, outlets), BatchExit::Files);

    EXPECT_TRUE(QFileInfo(workbook).isDir());
    expectSourcesUntouched();
    EXPECT_EQ(folderEntries(), withWorkbook()) << "no temporary file is left";
    ASSERT_EQ(notified.size(), 2);
    EXPECT_EQ(notified.at(0), QStringLiteral("今月の一覧の Excel ブックを作成できませんでした"));
    const QString reason = QString::fromLocal8Bit(std::strerror(EISDIR));
    for (const QString &told : {notified.at(1), errors}) {
        EXPECT_TRUE(told.contains(QStringLiteral("Excel ブックを保存できませんでした")) && told.contains(workbook)
                    && told.contains(reason)
                    && told.contains(QStringLiteral("Excel ブックは次の夜に自動で作成します。")))
            << told.toStdString();
    }
}

} // namespace
