#include "shell/BatchProgram.h"

#include "batch/BatchExit.h"
#include "batch/BatchPlan.h"
#include "batch/BatchRun.h"
#include "batch/DesktopNotification.h"
#include "batch/MonthlyTimer.h"
#include "extract/Prefectures.h"
#include "platform/DataFolder.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationRequest.h"
#include "platform/WebEngineBrowser.h"
#include "shell/Application.h"
#include "shell/ConditionItems.h"
#include "shell/Headless.h"

#include <QDate>
#include <QDir>

#include <cstdio>
#include <exception>

namespace {

constexpr int ClaimWaitMs = 2000;

void writeLine(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The day that names this month's list. PERMORE_TODAY (yyyy-MM-dd) stands
// in for the system's date, for the tests of a year of monthly runs.
QDate today()
{
    const QDate set = QDate::fromString(qEnvironmentVariable("PERMORE_TODAY"), Qt::ISODate);
    return set.isValid() ? set : QDate::currentDate();
}

int runPlanned(const QString &data, const BatchPlan &plan, const QStringList &prefectures)
{
    WebEngineBrowser webBrowser1;
    WebEngineBrowser webBrowser2;
    BatchRun run(webBrowser1, webBrowser2, data, plan, prefectures);
    TerminationRequest termination;
    QObject::connect(&termination, &TerminationRequest::requested, &run, &BatchRun::stop);
    return run.exec();
}

} // namespace

int runBatchProgram(int argc, char *argv[], const BatchOptions &options)
{
    // No display is needed, nor used when there is one: a timer runs the
    // program outside any session.
    useNoDisplay();
    TerminationRequest::install();
    TerminationRequest::exitOnSecondSignal(BatchExit::Stopped);
    prepareHeadlessStart();
    Application app(argc, argv);
    Application::setIdentity();
    Application::reportErrorsAsText();

    WebEngineBrowser::setStorageName(QStringLiteral("browser-batch"));

    const QString data = dataFolder(QCoreApplication::applicationDirPath());
    // The data lock: an idle window holds none (it may look at the lock for
    // an instant, hence the short wait); a run holds it while it works.
    SingleInstance instance(data, SingleInstance::Lock::Data);
    if (!instance.claim(ClaimWaitMs)) {
        // A run of the window's going all night holds the lock: a month
        // already done needs no word, one still to be made (or its
        // workbook) does.
        if (const std::optional<QString> done = finishedMonthList(options, data, today())) {
            writeLine(stdout, QStringLiteral("今月の一覧は作成済みです: %1").arg(QDir::toNativeSeparators(*done)));
            return BatchExit::Completed;
        }
        const QString running = QStringLiteral("ペルモアは既に実行中です（ウィンドウの取得、または別の取得）。"
                                               "終了するまで待ってから実行してください。");
        writeLine(stderr, running);
        if (options.monthly)
            notifyDesktop(QStringLiteral("毎月の一覧を作成できませんでした"),
                          running + QLatin1Char('\n') + nextMonthlyRunText());
        return BatchExit::Files;
    }
    const ControlLists lists{prefectureNames(), licenseAuthorityItems(), sortOrderItems()};
    const BatchPlanning planning = planBatch(options, data, lists, today());
    if (!planning.note.isEmpty())
        writeLine(stderr, planning.note);
    // The month's list is done, its workbook not: made from the list, with
    // no browser and no page.
    if (planning.workbook) {
        BatchOutlets outlets;
        return makeOwedWorkbook(*planning.workbook, outlets);
    }
    if (!planning.plan) {
        writeLine(planning.exitCode == BatchExit::Completed ? stdout : stderr, planning.message);
        // Nobody may be at the terminal of a timer's run; a month already
        // done needs no word.
        if (options.monthly && planning.exitCode != BatchExit::Completed)
            notifyDesktop(QStringLiteral("毎月の一覧を作成できませんでした"), planning.message);
        return planning.exitCode;
    }

    int exitCode = BatchExit::Files;
    try {
        exitCode = runPlanned(data, *planning.plan, lists.prefectures);
    } catch (const std::exception &error) {
        Application::showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Application::showException(QString());
    }
    instance.release();
    return exitCode;
}
