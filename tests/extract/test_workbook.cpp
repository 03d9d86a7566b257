// The workbook beside a finished list, read back with openpyxl.

#include "WorkbookReader.h"

#include "extract/BrokerRow.h"
#include "extract/CsvFile.h"
#include "extract/RowChanges.h"
#include "extract/Workbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace {

using namespace Qt::StringLiterals;

// No line break is added here, so each line's ending has to come from CsvFile::lineBytes. The
// assertion leaves only this helper, not the test that called it; it also requires the helper to
// return void.
void writeLines(const QString &path, const QList<QStringList> &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QStringList &line : lines)
        file.write(CsvFile::lineBytes(line));
}

// A file that cannot be opened reads as empty. A list that has vanished therefore still differs
// from the bytes noted while it was there.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fills the columns the tests look at and leaves others, such as the side businesses, at their
// default. The counts are text here, as in the CSV file; becoming numbers is the workbook's part.
BrokerRow broker(const QString &key, const QString &office, const QString &tradeName)
{
    BrokerRow row;
    row[Column::LicenseKey] = key;
    row[Column::LicenseNumber] = u"国土交通大臣免許　(3)第009100号"_s;
    row[Column::Validity] = u"R05年04月27日からR10年04月26日まで"_s;
    row[Column::Kind] = u"法人"_s;
    row[Column::TradeName] = tradeName;
    row[Column::Representative] = u"見本　太郎"_s;
    row[Column::OfficeName] = office;
    row[Column::OfficePostalCode] = u"〒100-0001"_s;
    row[Column::OfficeAddress] = u"東京都千代田区千代田1-2-3"_s;
    row[Column::Telephone] = u"03-0000-0001"_s;
    row[Column::DetailAddress] = u"https://example.invalid/"_s + key;
    row.staff = u"12"_s;
    row.licensedAgents = u"3"_s;
    return row;
}

// The list the tests write: a minister's key with its leading zeros, an
// address that reads as a date, the site's gaiji (𠮷, which CP932 lacks, 塚,
// and a code no one has decided), a value with a line feed, a validity that
// names no day and a row without counts.
QList<BrokerRow> listRows()
{
    // The tests pick these rows by position, so their order matters: 0 is the minister's row, 1
    // the one with an unreadable validity and no counts, 2 the plain one. In a sheet each stands
    // one row lower, below the header.
    BrokerRow minister = broker(u"00009100"_s, u"本店"_s, u"\uE001田不動産株式会社"_s);
    BrokerRow second = broker(u"13000002"_s, u"新宿支店"_s, u"\uE45F本\uE700商事"_s);
    second[Column::SideBusinesses] = u"建設業\n保険代理店"_s;
    second[Column::Validity] = u"読めない値"_s;
    second.staff.clear();
    second.licensedAgents.clear();
    BrokerRow third = broker(u"13000003"_s, u"本店"_s, u"見本不動産"_s);
    return {minister, second, third};
}

// QTemporaryDir deletes its folder when it is destroyed, so a Folder must outlive all use of the
// paths it gave out.
struct Folder
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

// The same flag goes to the header and to each row; if they differed, the header would not have
// the same number of columns as the rows.
QString writeList(const Folder &folder, const QList<BrokerRow> &rows, bool extraColumns)
{
    const QString path = folder.path(u"宅建業者一覧.csv"_s);
    QList<QStringList> lines = {csvHeader(extraColumns)};
    for (const BrokerRow &row : rows)
        lines << row.toList(extraColumns);
    writeLines(path, lines);
    return path;
}

TEST(Workbook, TheListAsTextCellsWithItsDatesAndCounts)
{
    Folder folder;
    const QString list = writeList(folder, listRows(), true);
    const QString xlsx = workbookPath(list);
    ASSERT_EQ(xlsx, folder.path(u"宅建業者一覧.xlsx"_s));
    // writeWorkbook returns a failure or nothing, so false means success here. The braces hold the
    // paths of the list, the change report and the lost hits, then the choice to replace gaiji by
    // characters. An empty path leaves its sheet out.
    ASSERT_FALSE(writeWorkbook(xlsx, {list, QString(), QString(), true}));

    const WorkbookContent book = readWorkbook(xlsx);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.sheetNames(), QStringList{u"一覧"_s}) << "no report, no lost hits: one sheet";
    const WorkbookSheet &sheet = book.sheets.at(0);
    EXPECT_EQ(sheet.freeze, u"A2"_s);
    // Column V is the 22nd: the list's 19 columns and the three extra ones. Row 4 is the header
    // plus three rows, so the filter covers exactly the filled area.
    EXPECT_EQ(sheet.filter, u"A1:V4"_s);
    ASSERT_EQ(sheet.rows.size(), 4);
    EXPECT_EQ(sheet.values(0), csvHeader(true));

    // Every row against the list, the gaiji as their characters.
    const QList<BrokerRow> rows = listRows();
    for (int k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        QStringList expected = rows.at(k).toList(true);
        for (QString &value : expected)
            value.replace(u"\uE001"_s, u"𠮷"_s).replace(u"\uE45F"_s, u"塚"_s);
        // The second row has neither a readable validity nor counts, so its last three values are
        // empty. values() ends at the last filled cell, and the expected list is shortened by
        // three to match.
        EXPECT_EQ(sheet.values(k + 1), QStringList(expected.begin(), expected.end() - (k == 1 ? 3 : 0)));
    }
    const QList<WorkbookCell> &minister = sheet.rows.at(1);
    const struct Case
    {
        const char *name;
        Column column;
        QString value;
    } texts[] = {
        {"KeyWithItsZeros", Column::LicenseKey, u"00009100"_s},
        {"PostalCode", Column::OfficePostalCode, u"〒100-0001"_s},
        {"AddressThatLooksLikeADate", Column::OfficeAddress, u"東京都千代田区千代田1-2-3"_s},
        {"Telephone", Column::Telephone, u"03-0000-0001"_s},
        {"GaijiOutsideCp932", Column::TradeName, u"𠮷田不動産株式会社"_s},
    };
    for (const Case &c : texts) {
        SCOPED_TRACE(c.name);
        // The cell is found by the column's number, so this also relies on the sheet keeping the
        // columns in the order of the enum.
        EXPECT_EQ(minister.at(int(c.column)).type, u"text"_s);
        EXPECT_EQ(minister.at(int(c.column)).value, c.value);
    }
    EXPECT_EQ(sheet.rows.at(2).at(int(Column::TradeName)).value, u"塚本\uE700商事"_s) << "an undecided code stays";
    EXPECT_EQ(sheet.rows.at(2).at(int(Column::SideBusinesses)).value, u"建設業\n保険代理店"_s);

    const int expiry = ColumnCount + int(ExtraColumn::Expiry);
    // The validity ends on R10年04月26日. Year 1 of that era is 2019, so year 10 is 2028. The cell
    // has to be a real date, not text that looks like one.
    EXPECT_EQ(minister.at(expiry).type, u"date"_s);
    EXPECT_EQ(minister.at(expiry).value, u"2028/04/26"_s);
    EXPECT_EQ(minister.at(expiry + 1).type, u"number"_s);
    EXPECT_EQ(minister.at(expiry + 1).value, u"12"_s);
    EXPECT_EQ(minister.at(expiry + 2).type, u"number"_s);
    // value() gives a default cell when the row is shorter than the index, where at() would be out
    // of range. The second row may well end before these columns.
    for (int k = expiry; k < expiry + 3; ++k)
        EXPECT_EQ(sheet.rows.at(2).value(k).type, u"empty"_s) << "an empty value is no cell";

    // Widths fitted to the text, the long ones capped.
    EXPECT_GT(sheet.widths.value(u"M"_s), sheet.widths.value(u"A"_s)) << "the address is wider than the key";
    // The cap is checked on all the widths the sheet states, not just on that of the address.
    for (const double width : sheet.widths)
        EXPECT_LE(width, 51.0);
}

TEST(Workbook, TheGaijiStayCodesWhenTheChoiceIsOff)
{
    Folder folder;
    const QString list = writeList(folder, listRows(), false);
    ASSERT_FALSE(writeWorkbook(workbookPath(list), {list, QString(), QString(), false}));
    const WorkbookContent book = readWorkbook(workbookPath(list));
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets.at(0).rows.at(1).at(int(Column::TradeName)).value, u"\uE001田不動産株式会社"_s);
    EXPECT_EQ(book.sheets.at(0).values(0), csvHeader(false));
    // Without the extra columns the filter ends at S, the 19th column, where the fuller list ends
    // at V.
    EXPECT_EQ(book.sheets.at(0).filter, u"A1:S4"_s);
}

// A refresh's report: 新規 and 免許換え lines carry the new row's fields, so
// that a new broker can be called from the sheet alone; the lost hits follow
// as they are.
TEST(Workbook, TheChangeReportWithTheNewRowsAndTheLostHits)
{
    Folder folder;
    const QList<BrokerRow> rows = listRows();
    const QString list = writeList(folder, rows, true);
    const QString report = changeReportPath(list);
    // The order of these lines is the order of the sheet's rows 1 to 4. The lines for the moved
    // and the new office name rows that are in the list, while the gone one, 13000009, is not
    // there to be looked up.
    writeLines(report,
               {changeReportHeader(),
                changeReportLine(ChangeKind::Changed, rows.at(2), u"代表者名：見本　一郎→見本　太郎"_s),
                changeReportLine(ChangeKind::LicenceMoved, rows.at(0), u"業者ID：13009100→00009100"_s),
                changeReportLine(ChangeKind::Added, rows.at(1)),
                changeReportLine(ChangeKind::Gone, broker(u"13000009"_s, u"本店"_s, u"消えた不動産"_s))});
    const QString lost = folder.path(u"宅建業者一覧_未取得.csv"_s);
    const QList<QStringList> lostLines = {{u"都道府県"_s, u"件目"_s, u"業者ID"_s, u"事業所名"_s, u"理由"_s},
                                          {u"東京都"_s, u"7"_s, u"00001234"_s, u"本店"_s, u"読めません"_s}};
    writeLines(lost, lostLines);
    ASSERT_FALSE(writeWorkbook(workbookPath(list), {list, report, lost, true}));

    const WorkbookContent book = readWorkbook(workbookPath(list));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.sheetNames(), (QStringList{u"一覧"_s, u"変更"_s, u"未取得"_s}));
    const WorkbookSheet &changes = *book.sheet(u"変更"_s);
    EXPECT_EQ(changes.freeze, u"A2"_s);
    const QStringList header = changes.values(0);
    EXPECT_EQ(header.mid(0, 8), (changeReportHeader() << u"代表者名"_s << u"事業所住所"_s << u"電話番号"_s));
    // Five report columns, then the list's 22 less the three the report already shows: key, office
    // name and trade name. That makes 24, so the filter below ends at X.
    EXPECT_EQ(header.size(), 5 + 22 - 3);
    EXPECT_EQ(changes.filter, u"A1:X5"_s);
    ASSERT_EQ(changes.rows.size(), 5);
    // This office is in the list too, but a changed line gets no further fields: its row ends
    // after the report's five columns.
    EXPECT_EQ(
        changes.values(1),
        (QStringList{u"変更"_s, u"13000003"_s, u"本店"_s, u"見本不動産"_s, u"代表者名：見本　一郎→見本　太郎"_s}));
    // The moved licence and the new office: their full rows.
    const QStringList moved = changes.values(2);
    EXPECT_EQ(
        moved.mid(0, 8),
        (QStringList{u"免許換え"_s, u"00009100"_s, u"本店"_s, u"𠮷田不動産株式会社"_s, u"業者ID：13009100→00009100"_s,
                     u"見本　太郎"_s, u"東京都千代田区千代田1-2-3"_s, u"03-0000-0001"_s}));
    // The postal code lies beyond the eight columns compared above, which shows that the rest of
    // the row is filled in too.
    EXPECT_TRUE(moved.contains(u"〒100-0001"_s));
    // Cells are looked up by heading, since the typed columns stand elsewhere on this sheet than
    // on the list's. Fields carried over keep their kind: a date stays a date and a count a
    // number.
    EXPECT_EQ(changes.rows.at(2).at(header.indexOf(u"免許有効期限"_s)).type, u"date"_s);
    EXPECT_EQ(changes.rows.at(2).at(header.indexOf(u"総従事者数"_s)).type, u"number"_s);
    const QStringList added = changes.values(3);
    // The fifth value is empty because the line was made without a description. It still holds its
    // place, as filled cells follow it; only empty values at a row's end are dropped.
    EXPECT_EQ(added.mid(0, 8),
              (QStringList{u"新規"_s, u"13000002"_s, u"新宿支店"_s, u"塚本\uE700商事"_s, QString(), u"見本　太郎"_s,
                           u"東京都千代田区千代田1-2-3"_s, u"03-0000-0001"_s}));
    EXPECT_EQ(changes.values(4).size(), 4) << "a gone row has only the report's columns (its last empty)";

    const WorkbookSheet &lostSheet = *book.sheet(u"未取得"_s);
    EXPECT_EQ(lostSheet.values(0), lostLines.at(0));
    EXPECT_EQ(lostSheet.values(1), lostLines.at(1));
    // The "7" is text although it reads as a number. Cells of the lost hits are not typed by their
    // look, and so the key 00001234 above keeps its zeros.
    EXPECT_EQ(lostSheet.rows.at(1).at(1).type, u"text"_s);
}

QStringList entriesOf(const QString &folder)
{
    // Hidden entries are included so that a temporary file with a leading dot would be seen too.
    // Sorting by name lets two listings be compared directly.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A workbook that cannot be put in place: its temporary file goes, the list
// stays as it is, and what stood under the name stays too.
TEST(Workbook, AFailureLeavesNoTemporaryFileAndTheListWhole)
{
    Folder folder;
    const QString list = writeList(folder, listRows(), true);
    const QByteArray listBytes = bytesOf(list);
    // A folder holds the name: the rename cannot replace it.
    ASSERT_TRUE(QDir(folder.path(QString())).mkdir(u"宅建業者一覧.xlsx"_s));
    // Taken after the blocking folder is made, so the folder belongs to both listings and anything
    // additional is a leftover of the failed write.
    const QStringList before = entriesOf(folder.path(QString()));

    // The fourth value is left out and takes its default, since the gaiji have no bearing on a
    // failed write.
    const std::optional<WorkbookFailure> failure = writeWorkbook(workbookPath(list), {list, QString(), QString()});
    ASSERT_TRUE(failure);
    // The failure names the workbook the caller asked for, not the temporary file that was being
    // written.
    EXPECT_EQ(failure->path, workbookPath(list));
    EXPECT_FALSE(failure->reason.isEmpty());
    EXPECT_EQ(entriesOf(folder.path(QString())), before);
    EXPECT_EQ(bytesOf(list), listBytes);
}

// A disk that fills while the workbook is written, on a small tmpfs where the
// system allows a mount.
TEST(Workbook, AFullDiskLeavesNoPartialWorkbook)
{
    Folder folder;
    const QString mountPoint = folder.path(u"small"_s);
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QByteArray target = QFile::encodeName(mountPoint);
    // Mounting needs rights that an ordinary user often lacks, so a refusal skips the test instead
    // of failing it. The skip returns before the unmounting guard exists, which is right, as
    // nothing is mounted then.
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=48k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Unmounts on each way out of the test, a failed assertion included. It is declared after
    // folder and so destroyed before it: the mount is gone when the temporary directory is
    // deleted. MNT_DETACH detaches it even if something there is still in use.
    struct Unmount
    {
        QByteArray target;
        ~Unmount() { ::umount2(target.constData(), MNT_DETACH); }
    } unmount{target};

    // A list that fits, with a workbook of the month before beside it.
    QList<BrokerRow> rows;
    // The number is padded with zeros to six digits, so k = 7 gives the key 13000007.
    for (int k = 0; k < 60; ++k)
        rows << broker(u"13%1"_s.arg(k, 6, 10, QLatin1Char('0')), u"本店"_s, u"見本不動産%1"_s.arg(k));
    const QString list = mountPoint + u"/宅建業者一覧.csv"_s;
    QList<QStringList> lines = {csvHeader(true)};
    for (const BrokerRow &row : rows)
        lines << row.toList(true);
    writeLines(list, lines);
    const QByteArray listBytes = bytesOf(list);
    const QString xlsx = workbookPath(list);
    {
        // The inner scope closes the file, so its bytes are written before the disk is filled.
        // They need not be a real workbook; 1024 times "x" is simply easy to recognise afterwards.
        QFile earlier(xlsx);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(QByteArray(1024, 'x'));
    }
    // Filled, but for a page.
    {
        QFile filler(mountPoint + u"/filler"_s);
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Unbuffered, a write reports at once that the disk is full. With a buffer it could accept
        // all 1024 bytes and fail only later, and the loop would not stop where the space ends.
        while (filler.write(QByteArray(1024, 'f')) == 1024) {}
        // Gives back 4096 bytes, so that a new file can be started but a whole workbook does not
        // fit. qMax keeps the size from going below zero when the filler is smaller than that.
        ASSERT_TRUE(filler.resize(qMax<qint64>(0, filler.size() - 4096)));
    }

    const std::optional<WorkbookFailure> failure = writeWorkbook(xlsx, {list, QString(), QString()});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, xlsx);
    EXPECT_FALSE(failure->reason.isEmpty());
    EXPECT_EQ(bytesOf(list), listBytes);
    EXPECT_EQ(bytesOf(xlsx), QByteArray(1024, 'x')) << "the workbook there is replaced only by a whole one";
    // The exact listing shows that no temporary file is left beside the three files the test made
    // itself.
    EXPECT_EQ(entriesOf(mountPoint), (QStringList{u"filler"_s, u"宅建業者一覧.csv"_s, u"宅建業者一覧.xlsx"_s}));
}

} // namespace
