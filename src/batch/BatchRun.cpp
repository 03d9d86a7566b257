/*
 * Carries one planned batch run from its start to its exit code. The constructor loads the plan
 * into the view and the harvest, start() triggers the harvest's action button, and exec() then
 * stays in the event loop until runEnded leaves it. While the run lasts, changes of the view
 * publish its state. At the end runEnded builds the result lines, notifies for a monthly run,
 * publishes the final state and sets the exit code. m_published is the one record filled in
 * throughout, and m_publishing marks the time in which it may be published.
 */
#include "batch/BatchRun.h"

#include "batch/BatchExit.h"
#include "crawl/LostHits.h"
#include "extract/BrokerFile.h"
#include "run/RunMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

// The rows of the file as it reads back: a value may hold a line feed.
qint64 rowsIn(const QString &path)
{
    const BrokerFileReading reading = readBrokerFile(path);
    return reading.file ? reading.file->rows.size() : 0;
}

} // namespace

// The prompts keep a reference to m_outlets.progress, so m_outlets has to be initialised before
// them and outlive them. The parameter outlets has been moved from by then and must not be used in
// its place.
BatchRun::BatchRun(Browser &browser1, Browser &browser2, const QString &dataFolder, const BatchPlan &plan,
                   const QStringList &prefectures, BatchOutlets outlets)
    : m_plan(plan)
    , m_outlets(std::move(outlets))
    , m_view(m_outlets.progress, prefectures)
    , m_prompts(m_outlets.progress, plan.outputPath, plan.resumeAnswer)
    , m_harvest(browser1, browser2, m_view, m_prompts, dataFolder)
    , m_publisher(runStatePath(dataFolder))
{
    m_published.pid = QCoreApplication::applicationPid();
    m_published.host = thisHost();
    m_published.kind = plan.monthly ? QStringLiteral("monthly") : QStringLiteral("batch");
    // Whole seconds: the state names the run by its pid and its start.
    m_published.started = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    m_publisher.failed = [this](const QString &reason) {
        m_outlets.progress.writeLine(
            QStringLiteral("実行状況（db/running.json）を書き込めません（取得は続けます）: %1").arg(reason));
    };
    // Changes that setting the conditions and choices below may cause are not published:
    // publishProgress returns at once until start() has set m_publishing.
    m_view.setChanged([this] { publishProgress(); });
    m_view.setConditions(plan.conditions);
    m_view.setOutputChoices(plan.choices);
    m_harvest.setFinalPath(plan.finalPath);
    m_harvest.FormCreate();
    connect(&m_harvest, &Harvest::runEnded, this, &BatchRun::runEnded);
}

int BatchRun::exec()
{
    // A start that fails returns 3 without entering the event loop, as no runEnded would come to
    // leave it.
    if (!start())
        return BatchExit::Files;
    return QCoreApplication::exec();
}

bool BatchRun::start()
{
    m_harvest.btnActionClick();
    // Start that locks nothing has started no run; its message has been
    // written.
    if (!m_view.inputsLocked())
        return false;
    // Set only once the run is known to have started, so that a refused start publishes neither
    // progress nor an end. The call after it publishes the first state without waiting for a
    // change of the view.
    m_publishing = true;
    publishProgress();
    return true;
}

void BatchRun::stop()
{
    if (m_view.inputsLocked())
        m_harvest.stopRun();
}

void BatchRun::runEnded(StopCode code)
{
    m_outlets.progress.end();
    // A list complete without its workbook is a file not written.
    const int exitCode = code == StopCode::None && m_harvest.workbookFailure() ? BatchExit::Files : exitCodeOf(code);
    QStringList lines;
    if (code == StopCode::None) {
        // Has to come before publishEnd, which takes the row count that reportCompleted leaves in
        // m_rowsWritten.
        lines = reportCompleted();
    } else {
        if (code == StopCode::Cancel)
            m_outlets.progress.writeLine(QStringLiteral("取得を中断しました。--resume で続きから再開できます。"));
        // The notes are written here on their own because the lines built next go to the
        // notification and the published state, not to standard output. A completed run writes its
        // notes within reportCompleted.
        for (const QString &note : std::as_const(m_plan.notes))
            m_outlets.writeOut(note);
        lines = stoppedMonthText(code).split(QLatin1Char('\n'));
    }
    if (m_plan.monthly && code != StopCode::None)
        m_outlets.notify(QStringLiteral("毎月の一覧を作成できませんでした"), lines.join(QLatin1Char('\n')));
    publishEnd(code, exitCode, lines);
    m_exitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

// What the notification of a monthly run that stopped says: why, and when
// the month goes on.
QString BatchRun::stoppedMonthText(StopCode code)
{
    QStringList lines;
    switch (code) {
    case StopCode::SiteChanged:
        lines << QStringLiteral("サイトの形が変わりました。`permore --check-site` で確認してください");
        break;
    case StopCode::SiteUnreachable:
        lines << QStringLiteral("サイトにアクセスできませんでした。");
        break;
    case StopCode::OutputFailed: {
        const RunOutput &output = m_harvest.run().output;
        lines << QStringLiteral("ファイルに書き込めませんでした: %1（%2）")
                     .arg(QDir::toNativeSeparators(output.failedPath), output.failedReason);
        break;
    }
    case StopCode::Cancel:
    case StopCode::WindowClosing:
    case StopCode::None:
        lines << QStringLiteral("取得が中断されました。");
        break;
    }
    if (m_plan.monthly)
        lines << m_outlets.whenItGoesOn();
    lines << m_plan.notes;
    return lines.join(QLatin1Char('\n'));
}

// What the run wrote, on standard output: the rows, the hits without a row,
// and what a refresh found.
QStringList BatchRun::reportCompleted()
{
    const HarvestRun &run = m_harvest.run();
    const QString output = run.output.outputPath;
    const qint64 rows = rowsIn(output);
    m_rowsWritten = rows;
    QStringList lines;
    lines << QStringLiteral("保存先: %1").arg(QDir::toNativeSeparators(output));
    lines << QStringLiteral("書き込んだ行: %1件").arg(rows);
    if (const QString workbook = m_harvest.workbookWritten(); !workbook.isEmpty())
        lines << QStringLiteral("Excel ブック: %1").arg(QDir::toNativeSeparators(workbook));
    if (const std::optional<WorkbookFailure> &failure = m_harvest.workbookFailure()) {
        // Line feeds in the message become spaces, so that the failure stays one entry of the list
        // and one line of output.
        lines << RunMessages::workbookNotWritten(failure->path, failure->reason)
                     .replace(QLatin1Char('\n'), QLatin1Char(' '));
        // The month's list is done; a later night makes its workbook.
        if (m_plan.monthly)
            lines << m_outlets.whenWorkbookIsMade();
    }
    for (const QString &left : m_harvest.leftAtWorkingNames())
        lines << RunMessages::leftAtWorkingName(left);
    lines << (run.output.lostHits > 0 ? QStringLiteral("未取得: %1件 一覧: %2")
                                            .arg(run.output.lostHits)
                                            .arg(QDir::toNativeSeparators(lostHitsPath(output)))
                                      : QStringLiteral("未取得: 0件"));
    // What is gone is said only where the run could tell it.
    if (const QString changes = m_harvest.refreshSummary(); !changes.isEmpty())
        lines << changes;
    lines << m_plan.notes;
    for (const QString &line : std::as_const(lines))
        m_outlets.writeOut(line);
    // mid(1) drops the first entry, the 保存先 line, so the notification begins with the row count.
    if (m_plan.monthly)
        m_outlets.notify(QStringLiteral("今月の一覧を作成しました"), lines.mid(1).join(QLatin1Char('\n')));
    return lines;
}

void BatchRun::publishProgress()
{
    if (!m_publishing)
        return;
    const HarvestRun &run = m_harvest.run();
    PublishedRun &state = m_published;
    state.status = m_view.status();
    state.prefecture = run.place.areaName;
    state.hitsDone = run.place.list.detailCount;
    state.hitCount = run.place.hitCount;
    // The minutes are taken from the status text itself: 残り約12分 gives 12, and a status without
    // that wording gives -1. A change to the wording of the status has to be made here as well,
    // and likewise for the opening words tested for wait.
    static const QRegularExpression timeLeft(QStringLiteral("残り約(\\d+)分"));
    const QRegularExpressionMatch left = timeLeft.match(state.status);
    state.minutesLeft = left.hasMatch() ? left.captured(1).toInt() : -1;
    state.wait = state.status.startsWith(QStringLiteral("サイトが混み合っています")) ? state.status : QString();
    state.progressMax = m_view.progressMax();
    state.progressPosition = m_view.progressPosition();
    state.outputPath = run.output.outputPath;
    m_publisher.publish(state);
}

void BatchRun::publishEnd(StopCode code, int exitCode, const QStringList &lines)
{
    if (!m_publishing)
        return;
    // Cleared before the end is built, so that a later change of the view cannot publish progress
    // over the end state and a second call returns at once.
    m_publishing = false;
    PublishedRun::End end;
    switch (code) {
    case StopCode::None:
        end.outcome = QStringLiteral("completed");
        break;
    case StopCode::SiteUnreachable:
        end.outcome = QStringLiteral("siteUnreachable");
        break;
    case StopCode::SiteChanged:
        end.outcome = QStringLiteral("siteChanged");
        break;
    case StopCode::OutputFailed:
        end.outcome = QStringLiteral("outputFailed");
        break;
    case StopCode::Cancel:
    case StopCode::WindowClosing:
        end.outcome = QStringLiteral("stopped");
        break;
    }
    const HarvestRun &run = m_harvest.run();
    // The code can differ from what the outcome suggests: a completed run whose workbook failed is
    // published as completed with exit code 3.
    end.exitCode = exitCode;
    // A stopped run reports 0 rows even where its file already holds some, as the rows are counted
    // only on completion.
    end.rows = code == StopCode::None ? m_rowsWritten : 0;
    end.lostHits = run.output.lostHits;
    end.changes = m_harvest.refreshSummary();
    end.lines = lines;
    // Only the status text is emptied here; the prefecture, the hit counts and the progress
    // position keep the values publishProgress last gave them.
    m_published.status.clear();
    m_published.outputPath = run.output.outputPath;
    m_published.end = end;
    m_publisher.publishNow(m_published);
}

int BatchRun::exitCodeOf(StopCode code) const
{
    switch (code) {
    case StopCode::None:
        return BatchExit::Completed;
    case StopCode::SiteUnreachable:
        return BatchExit::SiteUnreachable;
    case StopCode::SiteChanged:
        return BatchExit::SiteChanged;
    case StopCode::OutputFailed:
        return BatchExit::Files;
    case StopCode::Cancel:
    case StopCode::WindowClosing:
        break;
    }
    return BatchExit::Stopped;
}
