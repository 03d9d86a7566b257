#include "batch/BatchPlan.h"

#include "batch/BatchExit.h"
#include "batch/MonthlyFolder.h"
#include "extract/BrokerFile.h"
#include "extract/CsvFile.h"
#include "platform/Prompts.h"
#include "run/ResumeFile.h"
#include "run/RunMessages.h"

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

// The settings of the window, or its defaults where there is no file.
SettingsValues savedSettings(const QString &dataFolder)
{
    return loadSettingsFile(settingsPath(dataFolder)).value_or(SettingsValues());
}

class Planner
{
public:
    Planner(const BatchOptions &options, const QString &dataFolder, const ControlLists &lists)
        : m_options(options)
        , m_settings(savedSettings(dataFolder))
    {
        m_plan.conditions = conditionsFromSettings(m_settings, lists);
        m_plan.choices = choicesFromSettings(m_settings);
        m_plan.resumeAnswer = options.resume ? MessageAnswer::Yes : MessageAnswer::No;
        const ResumeFile resumeFile(dataFolder + QStringLiteral("/db/resume.json"));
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

    BatchPlanning planMonth(const QDate &today)
    {
        const QString folder = QFileInfo(monthlyFolder(m_options.monthlyFolder.isEmpty() ? m_settings.monthlyFolder
                                                                                         : m_options.monthlyFolder))
                                   .absoluteFilePath();
        if (!QDir().mkpath(folder))
            return refused(BatchExit::Files,
                           QStringLiteral("毎月の一覧のフォルダを作れません: %1").arg(native(folder)));
        const QString monthFile = folder + QLatin1Char('/') + monthFileName(today);
        if (m_place && sameExistingFile(m_place->outputPath, monthFile)) {
            if (m_options.startNew)
                return refused(BatchExit::Files,
                               QStringLiteral("今月の一覧は既にあり、上書きしません: %1").arg(native(monthFile)));
            // This month's run stopped: it goes on.
            m_plan.resumeAnswer = MessageAnswer::Yes;
            m_plan.outputPath.clear();
            m_plan.monthly = true;
            return planned(m_plan);
        }
        if (m_place && !m_options.startNew)
            return refused(BatchExit::Usage, placeKeptMessage(*m_place));
        if (QFileInfo::exists(monthFile)) {
            if (readBrokerFile(monthFile).file)
                return refused(BatchExit::Completed,
                               QStringLiteral("今月の一覧は作成済みです: %1").arg(native(monthFile)));
            return refused(BatchExit::Files,
                           QStringLiteral("今月の一覧が途中のまま残っています。そのままにしてあります: %1")
                               .arg(native(monthFile)));
        }
        if (!QFileInfo(folder).isWritable())
            return refused(BatchExit::Files,
                           QStringLiteral("毎月の一覧のフォルダに書き込めません: %1").arg(native(folder)));
        const std::optional<QString> previous = newestEarlierList(folder, today,
                                                                  m_place ? m_place->outputPath : QString());
        // The folder decides the refresh, whatever the window last used.
        m_plan.choices.refresh = previous.has_value();
        m_plan.choices.previousPath = previous.value_or(QString());
        m_plan.outputPath = monthFile;
        m_plan.monthly = true;
        return checkedConditions();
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

    const BatchOptions &m_options;
    SettingsValues m_settings;
    ControlLists m_lists;
    BatchPlan m_plan;
    std::optional<ResumePlace> m_place;
    QString m_note;
};

} // namespace

BatchPlanning planBatch(const BatchOptions &options, const QString &dataFolder, const ControlLists &lists,
                        const QDate &today)
{
    Planner planner(options, dataFolder, lists);
    BatchPlanning planning = planner.plan(today);
    planning.note = planner.note();
    return planning;
}
