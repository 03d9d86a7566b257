#pragma once

#include "platform/SingleInstance.h"
#include "platform/TaskbarProgress.h"
#include "platform/UserServiceManager.h"
#include "run/Harvest.h"
#include "run/RunState.h"
#include "run/RunView.h"

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class Browser;
class Prompts;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The main window: the search conditions, the prefecture list, the choices of
// the output, Start, Clear and Cancel, the monthly list made without the
// window, the status line and the progress bar. It holds the data lock only
// while its own run works, and follows a run working in another process
// (a --batch or --monthly run) from the state that run publishes.
// The two browsers are windowless pages handed in from outside; they take no
// room in the window.
// dataFolder is the folder that holds "db". The monthly list's timer is kept
// through the given service manager, else through systemctl.
class TFrmMain : public QWidget, public RunView
{
    Q_OBJECT
public:
    TFrmMain(Browser &webBrowser1, Browser &webBrowser2, Prompts &prompts, const QString &dataFolder,
             QWidget *parent = nullptr);
    TFrmMain(Browser &webBrowser1, Browser &webBrowser2, Prompts &prompts, UserServiceManager &services,
             const QString &dataFolder, QWidget *parent = nullptr);
    ~TFrmMain() override;

    // The time the monthly lines are read at; the clock's by default.
    void setClock(const std::function<QDateTime()> &clock) { m_clock = clock; }

    Harvest &harvest() { return m_harvest; }

    // How often the window looks for a run of another process: while it
    // shows one, and while it shows none.
    static constexpr int WatchShownMs = 1000;
    static constexpr int WatchIdleMs = 3000;
    // Looks at once (the timer does it every WatchShownMs or WatchIdleMs).
    void watchRuns();

    // Puts the conditions of the settings file into the controls.
    void loadSettings();

    // RunView
    SearchConditions conditions() const override;
    OutputChoices outputChoices() const override;
    QString areaItemText(int index) const override;
    void setCountText(const QString &text) override;
    void setConditions(const SearchConditions &conditions) override;
    void setOutputChoices(const OutputChoices &choices) override;
    void lockInputs() override;
    void releaseInputs() override;
    void disableCancel() override;
    bool inputsLocked() const override;
    void setStatus(const QString &text) override;
    void resetStatusColour() override;
    void setProgressMax(int max) override;
    int progressMax() const override;
    void setProgressPosition(int position) override;
    int progressPosition() const override;
    void stepProgress() override;
    bool taskbarProgressAvailable() const override;
    void setTaskbarProgressMax(qint64 max) override;
    qint64 taskbarProgressMax() const override;
    void setTaskbarProgressValue(qint64 value) override;
    qint64 taskbarProgressValue() const override;
    void setBusyCursor() override;
    void restoreCursor() override;
    void flashWindow() override;
    // Writes the controls' conditions to the settings file.
    void saveSettings() override;
    void terminateApplication() override;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void customEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showStatusText(const QString &text);
    void createControls();
    void createConditionRows();
    void createOutputRows();
    void createMonthlyRows();
    void placeControls();
    void arrangeTabOrder();
    void connectRules();

    void FormShow();
    bool FormCloseQuery();
    void chkAreaClick();
    void clstAreaClickCheck();
    void chkCountClick();
    void chkUpdateClick();
    void btnPreviousClick();
    void btnClearClick();
    void chkMonthlyClick(bool ticked);
    void btnMonthlyFolderClick();
    // Start and Cancel: the window's own run under the data lock, or, while
    // a run of another process is shown, that run's stop.
    void btnActionClick();
    void btnCancelClick();

    // A run of another process (uniZizoroBackground.cpp).
    void showBackgroundRun(const PublishedRun &state);
    void showBackgroundEnd(const PublishedRun &state);
    void releaseBackground();
    void showMonthlyMaking();

    // The monthly list: the timer's state is read anew each time it is shown
    // and never kept; one call to the manager at a time.
    void readMonthlyTimer();
    void setMonthlyTimer(bool enable);
    void monthlyTimerRead(const UserTimerState &state);
    void monthlyTimerSet(ManagerAnswer answer, const QString &message);
    void setMonthlyFolder(const QString &folder);
    void setMonthlyNote(const QString &text);

    QVector<bool> areaTicks() const;
    void setAreaRowTicked(int row, bool ticked);
    bool allAreaRowsTicked() const;
    int firstTickedAreaRow() const;
    // The previous file: kept whole, shown elided in the middle.
    void setPreviousPath(const QString &path);

    Prompts &m_prompts;
    QString m_dataFolder;
    TaskbarProgress m_taskbar;
    SingleInstance m_dataLock;
    bool m_inputsLocked = false;
    bool m_shown = false;
    bool m_busyCursor = false;
    QString m_previousPath;

    UserServiceManager &m_services;
    std::function<QDateTime()> m_clock;
    enum class MonthlyCall { None, Reading, Setting };
    MonthlyCall m_monthlyCall = MonthlyCall::None;
    bool m_monthlyReread = false;
    // A tick given while the state was being read, carried out after it.
    std::optional<bool> m_monthlyTick;
    // The last change asked for, until a reading shows the timer so.
    std::optional<bool> m_monthlyWanted;
    QString m_monthlyRefusal;
    QString m_monthlyFolder;

    QTimer m_watchTimer;
    // The run of another process on screen, as last read.
    std::optional<PublishedRun> m_background;
    bool m_backgroundStopAsked = false;
    // The end of a run is on screen; the looks meanwhile change nothing.
    bool m_showingEnd = false;
    // The state last read, to see a run end that the window did not show.
    QByteArray m_lastStateKey;
    int m_staleLockLooks = 0;

    QGroupBox *grp01 = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *edtName = nullptr;
    QRadioButton *rdName1 = nullptr;
    QRadioButton *rdName2 = nullptr;
    QLabel *lblLic = nullptr;
    QComboBox *cmbLic = nullptr;
    QLabel *lblNum1 = nullptr;
    QLineEdit *edtNum1 = nullptr;
    QLabel *lblLic1 = nullptr;
    QLabel *lblNum2 = nullptr;
    QLineEdit *edtNum2 = nullptr;
    QLabel *lblLic2 = nullptr;
    QLabel *lblSort = nullptr;
    QComboBox *cmbSort = nullptr;
    QLabel *lblPos = nullptr;
    QCheckBox *chkCount = nullptr;
    QLineEdit *edtCount = nullptr;
    QLabel *lblCount = nullptr;
    QCheckBox *chkArea = nullptr;
    QListWidget *clstArea = nullptr;
    QGroupBox *grp02 = nullptr;
    QCheckBox *chkUpdate = nullptr;
    QLabel *lblPrevious = nullptr;
    QPushButton *btnPrevious = nullptr;
    QCheckBox *chkFetchAll = nullptr;
    QCheckBox *chkGaiji = nullptr;
    QCheckBox *chkExtraColumns = nullptr;
    QCheckBox *chkWorkbook = nullptr;
    QPushButton *btnAction = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnCancel = nullptr;
    QGroupBox *grp03 = nullptr;
    QCheckBox *chkMonthly = nullptr;
    QLabel *lblMonthlyFolder = nullptr;
    QPushButton *btnMonthlyFolder = nullptr;
    QLabel *lblMonthlyNext = nullptr;
    QLabel *lblMonthlyLast = nullptr;
    QLabel *lblMonthlyNote = nullptr;
    QProgressBar *prgBar = nullptr;
    QLabel *lblRunNote = nullptr;
    QLabel *lblStatus = nullptr;

    // The run controller; it reaches the controls through RunView.
    Harvest m_harvest;
};
