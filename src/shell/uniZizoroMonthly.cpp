// The monthly list made without the window: the box that turns the user's
// timer on and off, its folder, and the timer's next and last run.

#include "batch/MonthlyFolder.h"
#include "batch/OwedWorkbook.h"
#include "platform/Prompts.h"
#include "settings/SettingsFile.h"
#include "shell/MonthlyTimerTexts.h"
#include "shell/PathLabel.h"
#include "shell/uniZizoro.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

void TFrmMain::chkMonthlyClick(bool ticked)
{
    // The box shows the timer as it is: it is set again from the reading that
    // follows the change, whatever the click made of it.
    if (m_monthlyCall == MonthlyCall::Reading) {
        m_monthlyTick = ticked;
        return;
    }
    setMonthlyTimer(ticked);
}

void TFrmMain::setMonthlyTimer(bool enable)
{
    // The timer may start a run at once (one missed while the machine was
    // off), and that run reads its folder from the settings file.
    if (enable && !saveMonthlyFolder(settingsPath(m_dataFolder), m_monthlyFolder)) {
        m_monthlyWanted.reset();
        m_monthlyRefusal = QStringLiteral("保存先を設定ファイル（db/prm.ini）に書けないため、有効にできません");
        readMonthlyTimer();
        return;
    }
    m_monthlyWanted = enable;
    m_monthlyRefusal.clear();
    m_monthlyCall = MonthlyCall::Setting;
    chkMonthly->setEnabled(false);
    m_services.setTimerEnabled(enable);
}

void TFrmMain::monthlyTimerSet(ManagerAnswer answer, const QString &message)
{
    m_monthlyCall = MonthlyCall::None;
    // Shown only when the reading finds the timer otherwise; systemctl says
    // things on success too.
    if (m_monthlyWanted)
        m_monthlyRefusal = monthlyRefusalLine(*m_monthlyWanted, answer, message);
    readMonthlyTimer();
}

void TFrmMain::readMonthlyTimer()
{
    if (m_monthlyCall != MonthlyCall::None) {
        m_monthlyReread = m_monthlyCall == MonthlyCall::Reading;
        return;
    }
    m_monthlyReread = false;
    m_monthlyCall = MonthlyCall::Reading;
    m_services.readTimer();
}

void TFrmMain::monthlyTimerRead(const UserTimerState &state)
{
    m_monthlyCall = MonthlyCall::None;
    if (m_monthlyTick) {
        const bool tick = *m_monthlyTick;
        m_monthlyTick.reset();
        setMonthlyTimer(tick);
        return;
    }
    if (m_monthlyReread) {
        readMonthlyTimer();
        return;
    }

    const QString unavailable = monthlyUnavailableLine(state);
    const bool usable = unavailable.isEmpty();
    {
        const QSignalBlocker blocker(chkMonthly);
        chkMonthly->setChecked(usable && state.enabled);
    }
    chkMonthly->setEnabled(usable);
    // Without runs to tell of, the reason stands where they would.
    lblMonthlyNext->setVisible(usable);
    lblMonthlyLast->setVisible(usable);
    lblMonthlyNote->move(lblMonthlyNote->x(),
                         usable ? lblMonthlyLast->geometry().bottom() + 3 : lblMonthlyNext->geometry().top());
    if (!usable) {
        lblMonthlyNext->clear();
        lblMonthlyLast->clear();
        setMonthlyNote(unavailable);
        showMonthlyMaking();
        return;
    }

    const QDateTime now = m_clock();
    const QString monthList = m_monthlyFolder + QLatin1Char('/') + monthFileName(now.date());
    // The timer's run asks for the workbook the settings file names, as it
    // reads them; a month without it is not done.
    const bool workbookWanted = loadSettingsFile(settingsPath(m_dataFolder)).value_or(SettingsValues()).workbook;
    const bool owed = workbookOwed(monthList, workbookWanted);
    lblMonthlyNext->setText(monthlyNextLine(state, now, QFileInfo(monthList).isFile() && !owed));
    lblMonthlyLast->setText(monthlyLastLine(state, now, owed));
    if (m_monthlyWanted && *m_monthlyWanted == state.enabled) {
        m_monthlyWanted.reset();
        m_monthlyRefusal.clear();
    }
    setMonthlyNote(m_monthlyRefusal);
    showMonthlyMaking();
}

void TFrmMain::btnMonthlyFolderClick()
{
    QString folder = m_monthlyFolder;
    if (!m_prompts.executeFolderDialog(folder))
        return;
    folder = QDir::cleanPath(folder);
    // The window shows the folder the monthly run will use, so it shows a
    // new one only once the settings file holds it.
    if (!saveMonthlyFolder(settingsPath(m_dataFolder), folder)) {
        setMonthlyNote(QStringLiteral("保存先を設定ファイル（db/prm.ini）に書けませんでした"));
        return;
    }
    setMonthlyFolder(folder);
    // This month's list may already be in the new folder.
    readMonthlyTimer();
}

void TFrmMain::setMonthlyFolder(const QString &folder)
{
    m_monthlyFolder = folder;
    showPath(lblMonthlyFolder, folder);
}

void TFrmMain::setMonthlyNote(const QString &text)
{
    lblMonthlyNote->setText(text);
}
