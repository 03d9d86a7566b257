// The workbook beside a finished list: the time to write it and the memory
// it takes, for lists of 東京都's size and a tenth and twice of it. Each size
// is written in a child process of its own, so that its peak resident memory
// is its own.
//
//   build/bin/bench_workbook [rows ...]     (default: 2700 27000 54000)

#include "extract/BrokerRow.h"
#include "extract/CsvFile.h"
#include "extract/RowChanges.h"
#include "extract/Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A row as a 東京都 list has them, the extra columns on.
BrokerRow sampleRow(int k)
{
    BrokerRow row;
    // Key, licence number and address share this padded number, so a row can be traced by it: k =
    // 42 gives 000042 in all three.
    const QString number = QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0'));
    row[Column::LicenseKey] = QStringLiteral("13") + number;
    // The renewal count runs from 1 to 15: k = 42 gives (13)第000042号.
    row[Column::LicenseNumber] = QStringLiteral("東京都知事免許　(%1)第%2号").arg(k % 15 + 1).arg(number);
    row[Column::Validity] = QStringLiteral("R05年04月27日からR10年04月26日まで");
    row[Column::Kind] = k % 7 == 0 ? QStringLiteral("個人") : QStringLiteral("法人");
    row[Column::FirstLicence] = QStringLiteral("S63年03月31日");
    row[Column::TradeName] = QStringLiteral("株式会社　見本不動産%1").arg(k);
    row[Column::TradeNameReading] = QStringLiteral("ミホンフドウサン");
    row[Column::Representative] = QStringLiteral("見本　太郎");
    row[Column::RepresentativeReading] = QStringLiteral("ミホン　タロウ");
    row[Column::OfficeName] = k % 5 == 0 ? QStringLiteral("新宿支店") : QStringLiteral("本店");
    row[Column::OfficeEstablished] = QStringLiteral("H15年04月01日");
    row[Column::OfficePostalCode] = QStringLiteral("160-0023");
    // Each part cycles at its own length, and the four together repeat after 120 rows: k = 42
    // gives 西新宿3丁目13番3号, 7階.
    row[Column::OfficeAddress] = QStringLiteral("東京都新宿区西新宿%1丁目%2番%3号　見本ビル%4階")
                                     .arg(k % 8 + 1)
                                     .arg(k % 30 + 1)
                                     .arg(k % 20 + 1)
                                     .arg(k % 12 + 1);
    // k = 42 gives 03-1042-0042. The two parts together repeat after 90,000 rows, so the numbers
    // are distinct at the default sizes.
    row[Column::Telephone] = QStringLiteral("03-%1-%2").arg(k % 9000 + 1000).arg(k % 10000, 4, 10, QLatin1Char('0'));
    row[Column::GuaranteeAssociation] = QStringLiteral("（公社）全国宅地建物取引業保証協会");
    row[Column::Capital] = QStringLiteral("1,000万円");
    row[Column::SideBusinesses] = QStringLiteral("建設業　損害保険代理店業　賃貸住宅管理業");
    row[Column::Organisations] = QStringLiteral("（公社）東京都宅地建物取引業協会");
    row[Column::DetailAddress] = QStringLiteral("https://etsuran2.mlit.go.jp/TAKKEN/takkenKensaku.do?licenseNo=13")
        + number;
    // These two are members beside the Column fields; the list is written with toList(true) to
    // take the extra columns in.
    row.staff = QString::number(k % 40 + 1);
    row.licensedAgents = QString::number(k % 6 + 1);
    return row;
}

// The list, a change report with a hundredth of the rows new and as many
// changed, and a list of a few lost hits.
WorkbookSources writeSources(const QString &folder, int rows)
{
    WorkbookSources sources;
    sources.listPath = folder + QStringLiteral("/宅建業者一覧.csv");
    // Derived from the list's path by the program's own function, so the report has the name the
    // program would give it.
    sources.reportPath = changeReportPath(sources.listPath);
    sources.lostHitsPath = folder + QStringLiteral("/宅建業者一覧_未取得.csv");
    QFile list(sources.listPath);
    QFile report(sources.reportPath);
    QFile lost(sources.lostHitsPath);
    // Either all three files are open or the sources come back without paths.
    if (!list.open(QIODevice::WriteOnly) || !report.open(QIODevice::WriteOnly) || !lost.open(QIODevice::WriteOnly))
        return {};
    // The flag must match the one given to toList() in the loop, or the header and the rows would
    // differ in their columns.
    list.write(CsvFile::lineBytes(csvHeader(true)));
    report.write(CsvFile::lineBytes(changeReportHeader()));
    lost.write(CsvFile::lineBytes({QStringLiteral("都道府県"), QStringLiteral("件目"), QStringLiteral("業者ID"),
                                   QStringLiteral("事業所名"), QStringLiteral("理由")}));
    // One pass fills all three files. For 2,700 rows the report gets 27 added rows (k = 0, 100 ...
    // 2600) and 27 changed ones (k = 50, 150 ... 2650), and one hit is lost (k = 1); 27,000 rows
    // lose six.
    for (int k = 0; k < rows; ++k) {
        const BrokerRow row = sampleRow(k);
        list.write(CsvFile::lineBytes(row.toList(true)));
        if (k % 100 == 0)
            report.write(CsvFile::lineBytes(changeReportLine(ChangeKind::Added, row)));
        if (k % 100 == 50)
            report.write(CsvFile::lineBytes(
                changeReportLine(ChangeKind::Changed, row, QStringLiteral("代表者名：見本　一郎→見本　太郎"))));
        if (k % 5000 == 1)
            lost.write(CsvFile::lineBytes({QStringLiteral("東京都"), QString::number(k + 1), row[Column::LicenseKey],
                                           row[Column::OfficeName],
                                           QStringLiteral("サイトがこの業者のページを表示しません")}));
    }
    // The QFile objects are closed on return, which flushes them, so the child process finds
    // complete files on disk.
    return sources;
}

// Goes through a pipe as raw bytes, so it must hold plain values: a QString in it would reach the
// parent as a pointer into the child's memory.
struct Figures
{
    double seconds = 0;
    // In KiB, the unit Linux uses for ru_maxrss.
    long peakKiB = 0;
    // Stays false unless the child reports success, so a child that dies early counts as a
    // failure.
    bool written = false;
};

// Writes the workbook in a child process: its time and peak memory.
Figures measure(const WorkbookSources &sources, const QString &workbook)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    // If the fork fails there is no writer: the read below then meets the end of the pipe and the
    // figures stay at their defaults.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Started inside the child, so the cost of the fork is left out.
        QElapsedTimer clock;
        clock.start();
        Figures figures;
        // What writeWorkbook returns tests true on failure, hence the negation.
        figures.written = !writeWorkbook(workbook, sources);
        figures.seconds = double(clock.nsecsElapsed()) / 1e9;
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        figures.peakKiB = usage.ru_maxrss;
        // The few bytes fit into the pipe at once, so the child need not wait for its reader. It
        // leaves through _exit because a normal exit would flush the parent's copied stdout buffer
        // and could print the table's header again.
        const ssize_t sent = ::write(pipeEnds[1], &figures, sizeof figures);
        ::_exit(sent == ssize_t(sizeof figures) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    Figures figures;
    // Blocks until the child has written or ended. The parent's own write end had to be closed
    // first, or a dead child would leave this read waiting for good.
    if (::read(pipeEnds[0], &figures, sizeof figures) != ssize_t(sizeof figures))
        figures = Figures();
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    // An argument that is no number becomes 0, which gives files with nothing but their headers.
    for (int k = 1; k < argc; ++k)
        sizes << QString::fromLocal8Bit(argv[k]).toInt();
    if (sizes.isEmpty())
        sizes = {2700, 27000, 54000};

    std::printf("%8s %10s %10s %12s %10s %12s\n", "rows", "list MB", "xlsx MB", "seconds", "peak MiB", "rows/s");
    for (const int rows : sizes) {
        // Made anew for each size and removed at the end of the round, so the files of one size do
        // not pile up beside the next.
        QTemporaryDir folder;
        const WorkbookSources sources = writeSources(folder.path(), rows);
        const QString workbook = workbookPath(sources.listPath);
        const Figures figures = measure(sources, workbook);
        if (!figures.written) {
            std::printf("%8d the workbook could not be written\n", rows);
            return 1;
        }
        // File sizes are in millions of bytes, the peak in MiB: 2,048 KiB prints as 2.0.
        std::printf("%8d %10.1f %10.1f %12.2f %10.1f %12.0f\n", rows, double(QFileInfo(sources.listPath).size()) / 1e6,
                    double(QFileInfo(workbook).size()) / 1e6, figures.seconds, double(figures.peakKiB) / 1024,
                    rows / figures.seconds);
    }
    // Printed for the reader to compare; the exit code does not depend on it.
    std::printf("Goal: 27,000 rows in under 3 s, the peak memory flat in the row count.\n");
    return 0;
}
