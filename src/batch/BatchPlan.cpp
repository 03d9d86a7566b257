#include "batch/BatchPlan.h"

#include "batch/BatchExit.h"
#include "batch/MonthlyFolder.h"
#include "extract/BrokerFile.h"
#include "extract/CsvFile.h"
#include "platform/Prompts.h"
#include "run/FinalNames.h"
#include "run/ResumeFile.h"
#include "run/RunMessages.h"
#include "run/UnfinishedFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

BatchPlanning refused(int exitCode, const QString &message)
{
    BatchPlanning planning;
    planning.exitCode = exitCode;
    planning.message = message;
    return planning;
}

BatchPlanning planned(BatchPlan plan)
{
    BatchPlanning planning;
    planning.plan = std::move(plan);
    return planning;
}

// The run adds ".csv" to a name without it; the checks look at that file.
QString withCsvExtension(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
        ? path
        : path + QStringLiteral(".csv");
}

QString placeKeptMessage(const ResumePlace &place)
{
    return QStringLiteral("中断した取得があります（保存先: %1）。続きから再開するには --resume を、"
                          "最初から取得するには --new を指定してください")
        .arg(native(place.outputPath));
}

// A monthly run finds the place of a run the window or --output started,
// which it may neither go on with nor drop on its own.
QString otherPlaceKeptMessage(const ResumePlace &place)
{
    return QStringLiteral("毎月の一覧とは別の、中断した取得があります（保存先: %1）。"
                          "続きから再開するには permore --batch --resume を（ウィンドウでは「取得開始」で「はい」）、"
                          "破棄して今月の一覧を作るには permore --batch --monthly --new を実行してください")
        .arg(native(place.outputPath));
}

// The settings of the window, or its defaults where there is no file.
SettingsValues savedSettings(const QString &dataFolder)
{
    return loadSettingsFile(settingsPath(dataFolder)).value_or(SettingsValues());
}

// The folder of the monthly lists: the command line's, else the settings'.
QString chosenMonthlyFolder(const BatchOptions &options, const SettingsValues &settings)
{
    return QFileInfo(monthlyFolder(options.monthlyFolder.isEmpty() ? settings.monthlyFolder : options.monthlyFolder))
        .absoluteFilePath();
}

// The final name of the list a monthly run's place is writing: its final
// path, or, for a place an earlier release kept, its output, which was
// written under that name.
QString monthlyListOf(const ResumePlace &place)
{
    return place.finalPath.isEmpty() ? place.outputPath : place.finalPath;
}

class Planner
{
public:
    Planner(const BatchOptions &options, const QString &dataFolder, const ControlLists &lists)
        : m_options(options)
        , m_settings(savedSettings(dataFolder))
        , m_dataFolder(dataFolder)
        , m_resumePath(dataFolder + QStringLiteral("/db/resume.json"))
    {
        m_plan.conditions = conditionsFromSettings(m_settings, lists);
        m_plan.choices = choicesFromSettings(m_settings);
        m_plan.resumeAnswer = options.resume ? MessageAnswer::Yes : MessageAnswer::No;
        const ResumeFile resumeFile(m_resumePath);
        const ResumeFile::Loaded loaded = resumeFile.load();
        m_place = loaded.place;
        if (!loaded.setAsidePath.isEmpty() || loaded.setAsideFailed)
            m_note = RunMessages::resumePlaceUnreadable(resumeFile.path(), loaded.setAsidePath);
        m_lists = lists;
    }

    QString note() const { return m_note; }

    BatchPlanning plan(const QDate &today)
    {
        if (!m_options.prefectures.isEmpty()) {
            QString unknown;
            const std::optional<QVector<bool>> ticked = prefectureTicks(m_options.prefectures, m_lists.prefectures,
                                                                        &unknown);
            if (!ticked)
                return refused(BatchExit::Usage,
                               QStringLiteral("--prefectures: 都道府県ではありません: %1").arg(unknown));
            m_plan.conditions.areaTicked = *ticked;
        }
        if (m_options.fetchAll)
            m_plan.choices.fetchAll = true;
        if (m_options.extraColumns)
            m_plan.choices.extraColumns = true;
        if (m_options.workbook)
            m_plan.choices.workbook = true;
        if (m_options.resume)
            return planResume();
        return m_options.monthly ? planMonth(today) : planNewRun();
    }

private:
    BatchPlanning planResume()
    {
        if (!m_place)
            return refused(BatchExit::Usage, QStringLiteral("--resume: 続きから再開できる取得はありません"));
        if (!m_options.outputPath.isEmpty()
            && !sameExistingFile(withCsvExtension(m_options.outputPath), m_place->outputPath))
            return refused(BatchExit::Usage,
                           QStringLiteral("--output: 中断した取得の保存先は %1 です").arg(native(m_place->outputPath)));
        // The run takes its conditions and file from the place.
        m_plan.outputPath.clear();
        m_plan.monthly = m_options.monthly;
        return planned(m_plan);
    }

    BatchPlanning planNewRun()
    {
        if (m_place && !m_options.startNew)
            return refused(BatchExit::Usage, placeKeptMessage(*m_place));
        if (!m_options.previousPath.isEmpty()) {
            m_plan.choices.refresh = true;
            m_plan.choices.previousPath = QFileInfo(m_options.previousPath).absoluteFilePath();
        }
        if (m_plan.choices.refresh && !QFileInfo(m_plan.choices.previousPath).isFile())
            return refused(
                BatchExit::Files,
                QStringLiteral("--previous: 前回のファイルがありません: %1").arg(native(m_plan.choices.previousPath)));
        if (m_plan.choices.refresh && !QFileInfo(m_plan.choices.previousPath).isReadable())
            return refused(
                BatchExit::Files,
                QStringLiteral("--previous: 前回のファイルを読めません: %1").arg(native(m_plan.choices.previousPath)));
        const QString output = QFileInfo(withCsvExtension(m_options.outputPath)).absoluteFilePath();
        if (const std::optional<BatchPlanning> refusal = checkOutput(output))
            return *refusal;
        m_plan.outputPath = output;
        return checkedConditions();
    }

    // This month's list in the monthly folder: made under its working name
    // and refreshed from the newest finished list before it; gone on with
    // where this month's run stopped; left alone once finished.
    BatchPlanning planMonth(const QDate &today)
    {
        const QString folder = chosenMonthlyFolder(m_options, m_settings);
        if (!QDir().mkpath(folder))
            return refused(BatchExit::Files,
                           QStringLiteral("毎月の一覧のフォルダを作れません: %1").arg(native(folder)));
        m_month = {today, folder, folder + QLatin1Char('/') + monthFileName(today),
                   folder + QLatin1Char('/') + workingMonthFileName(today)};
        if (m_place && isThisMonths(*m_place))
            return planThisMonthsPlace();
        if (m_place && isMonthly(*m_place)) {
            setEarlierMonthAside();
        } else if (m_place && !m_options.startNew) {
            return refused(BatchExit::Usage, otherPlaceKeptMessage(*m_place));
        }
        if (QFileInfo::exists(m_month.finalPath))
            return monthFinished();
        if (!QFileInfo(folder).isWritable())
            return refused(BatchExit::Files,
                           QStringLiteral("毎月の一覧のフォルダに書き込めません: %1").arg(native(folder)));
        // A working file without a place is an unfinished month whose place
        // went (the window started anew, say): the month is made anew.
        refreshFromNewestEarlierList();
        m_plan.outputPath = m_month.workingPath;
        m_plan.finalPath = m_month.finalPath;
        m_plan.monthly = true;
        return checkedConditions();
    }

    // The place of a monthly run: its output has a month's final name to
    // take, or, kept by an earlier release, was written under it.
    bool isMonthly(const ResumePlace &place) const
    {
        return !place.finalPath.isEmpty() || monthOfList(place.outputPath).has_value();
    }

    bool isThisMonths(const ResumePlace &place) const
    {
        return QFileInfo(monthlyListOf(place)).absoluteFilePath() == m_month.finalPath;
    }

    // The month's list exists under its final name: it is done, and never
    // written again. Only the workbook the run asks for may still be owed.
    BatchPlanning monthFinished() const
    {
        if (readBrokerFile(m_month.finalPath).file) {
            if (workbookOwed(m_month.finalPath, m_plan.choices.workbook)) {
                BatchPlanning planning;
                planning.workbook = OwedWorkbook{m_month.finalPath, m_plan.choices.gaijiToCharacters};
                return planning;
            }
            return refused(BatchExit::Completed,
                           QStringLiteral("今月の一覧は作成済みです: %1").arg(native(m_month.finalPath)));
        }
        return refused(
            BatchExit::Files,
            QStringLiteral("今月の一覧の名前のファイルが、ペルモアの一覧として読めません。そのままにしてあります: %1")
                .arg(native(m_month.finalPath)));
    }

    BatchPlanning planThisMonthsPlace()
    {
        const ResumeFile resumeFile(m_resumePath);
        ResumePlace place = *m_place;
        // A run of an earlier release wrote under the final name: its files
        // take the working name, and the run goes on under it.
        if (place.finalPath.isEmpty()) {
            if (!takeWorkingNames(m_month.finalPath, m_month.workingPath))
                return refused(BatchExit::Files,
                               QStringLiteral("今月の一覧の名前を変えられません: %1").arg(native(m_month.finalPath)));
            place.outputPath = m_month.workingPath;
            place.finalPath = m_month.finalPath;
            if (!resumeFile.save(place))
                return refused(BatchExit::Files,
                               QStringLiteral("中断位置を保存できません: %1").arg(native(resumeFile.path())));
        }
        // The run completed and began to take its final names: a power cut
        // before its place went. What is left is done now.
        if (finalNamesBegun(m_month.finalPath)) {
            QString failedPath;
            QString reason;
            if (!takeFinalNames(place.outputPath, m_month.finalPath, place.choices.workbook, &failedPath, &reason))
                return refused(
                    BatchExit::Files,
                    QStringLiteral("今月の一覧の名前を変えられません: %1（%2）").arg(native(failedPath), reason));
            resumeFile.remove();
            return monthFinished();
        }
        m_plan.monthly = true;
        m_plan.finalPath = m_month.finalPath;
        // A working file no longer as the run left it is made anew.
        m_plan.outputPath = m_month.workingPath;
        m_plan.resumeAnswer = m_options.startNew ? MessageAnswer::No : MessageAnswer::Yes;
        if (m_options.startNew)
            return planAnewAfterPlace();
        return planned(m_plan);
    }

    // --new for this month's stopped run: the month is made anew from the
    // newest finished list.
    BatchPlanning planAnewAfterPlace()
    {
        refreshFromNewestEarlierList();
        return checkedConditions();
    }

    // The month is a refresh of the newest finished list before it, where
    // there is one: the folder decides, whatever the window last used.
    void refreshFromNewestEarlierList()
    {
        const std::optional<QString> previous = newestEarlierList(m_month.folder, m_month.today);
        m_plan.choices.refresh = previous.has_value();
        m_plan.choices.previousPath = previous.value_or(QString());
    }

    // An earlier month's run stopped and never went on: its place is set
    // aside and its unfinished file keeps its working name (one of an earlier
    // release is given it), so that it is never taken for a finished month.
    void setEarlierMonthAside()
    {
        ResumePlace place = *m_place;
        const std::optional<QDate> month = monthOfList(monthlyListOf(place));
        if (place.finalPath.isEmpty()) {
            const QString working = QFileInfo(place.outputPath).absolutePath() + QLatin1Char('/')
                + workingMonthFileName(*month);
            if (takeWorkingNames(place.outputPath, working))
                place.outputPath = working;
        }
        const QString unfinished = place.outputPath;
        // Never taken for a finished list, whatever its name.
        recordUnfinishedFile(m_dataFolder, place);
        ResumeFile(m_resumePath).setAside(QStringLiteral("前の月"));
        m_plan.notes
            << QStringLiteral(
                   "%1の一覧は途中で止まったまま完成していません。作成中のファイルはそのまま残してあります: %2")
                   .arg(month ? month->toString(QStringLiteral("yyyy年M月")) : QStringLiteral("前の月"),
                        native(unfinished));
        m_place.reset();
    }

    // A new run's file: its folder can be written, and an existing file is
    // replaced only when it is the previous file (a refresh in place).
    std::optional<BatchPlanning> checkOutput(const QString &output) const
    {
        const QFileInfo folder(QFileInfo(output).absolutePath());
        if (!folder.isDir())
            return refused(BatchExit::Files,
                           QStringLiteral("--output: 保存先のフォルダがありません: %1").arg(native(folder.filePath())));
        if (!folder.isWritable())
            return refused(
                BatchExit::Files,
                QStringLiteral("--output: 保存先のフォルダに書き込めません: %1").arg(native(folder.filePath())));
        if (QFileInfo::exists(output)
            && !(m_plan.choices.refresh && sameExistingFile(output, m_plan.choices.previousPath)))
            return refused(BatchExit::Files,
                           QStringLiteral("--output: ファイルは既にあり、上書きしません: %1").arg(native(output)));
        return std::nullopt;
    }

    BatchPlanning checkedConditions()
    {
        if (!m_plan.conditions.areaTicked.contains(true))
            return refused(BatchExit::Usage,
                           QStringLiteral("--prefectures: 都道府県が指定されていません（prm.ini にもありません）"));
        return planned(m_plan);
    }

    // This month's list: its month, its folder, its final name and its
    // working name.
    struct Month
    {
        QDate today;
        QString folder;
        QString finalPath;
        QString workingPath;
    };

    const BatchOptions &m_options;
    SettingsValues m_settings;
    QString m_dataFolder;
    QString m_resumePath;
    Month m_month;
    ControlLists m_lists;
    BatchPlan m_plan;
    std::optional<ResumePlace> m_place;
    QString m_note;
};

} // namespace

std::optional<QString> finishedMonthList(const BatchOptions &options, const QString &dataFolder, const QDate &today)
{
    if (!options.monthly)
        return std::nullopt;
    const SettingsValues settings = savedSettings(dataFolder);
    const QString list = chosenMonthlyFolder(options, settings) + QLatin1Char('/') + monthFileName(today);
    if (!QFileInfo(list).isFile() || workbookOwed(list, options.workbook || choicesFromSettings(settings).workbook))
        return std::nullopt;
    return list;
}

BatchPlanning planBatch(const BatchOptions &options, const QString &dataFolder, const ControlLists &lists,
                        const QDate &today)
{
    Planner planner(options, dataFolder, lists);
    BatchPlanning planning = planner.plan(today);
    planning.note = planner.note();
    return planning;
}
