#include "shell/uniZizoro.h"

#include "batch/MonthlyFolder.h"
#include "platform/Browser.h"
#include "platform/Prompts.h"
#include "platform/SystemctlServiceManager.h"
#include "settings/SettingsFile.h"
#include "shell/FirstShownEvent.h"
#include "shell/PathLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <optional>

namespace {

// Gives a text field a background of the desktop's palette.
void setFieldColour(QLineEdit *field, QPalette::ColorRole desktopRole)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Active, desktopRole));
    field->setPalette(palette);
}

} // namespace

TFrmMain::TFrmMain(Browser &webBrowser1, Browser &webBrowser2, Prompts &prompts, const QString &dataFolder,
                   QWidget *parent)
    : TFrmMain(webBrowser1, webBrowser2, prompts,
               *new SystemctlServiceManager(QStringLiteral("permore-monthly.timer"),
                                            QStringLiteral("permore-monthly.service")),
               dataFolder, parent)
{
    m_services.setParent(this);
}

TFrmMain::TFrmMain(Browser &webBrowser1, Browser &webBrowser2, Prompts &prompts, UserServiceManager &services,
                   const QString &dataFolder, QWidget *parent)
    : QWidget(parent)
    , m_prompts(prompts)
    , m_dataFolder(dataFolder)
    , m_dataLock(dataFolder, SingleInstance::Lock::Data)
    , m_services(services)
    , m_clock(&QDateTime::currentDateTime)
    , m_harvest(webBrowser1, webBrowser2, *this, prompts, dataFolder)
{
    setObjectName(QStringLiteral("FrmMain"));
    createControls();
    chkCountClick();
    chkUpdateClick();
    connectRules();
    m_harvest.FormCreate();
}

TFrmMain::~TFrmMain()
{
    // An answer still on its way must not reach a window half torn down.
    QObject::disconnect(&m_services, nullptr, this, nullptr);
}

void TFrmMain::connectRules()
{
    // toggled: the select-all and start-position rules run on every change of
    // their box, by the user or by the program.
    connect(chkArea, &QCheckBox::toggled, this, &TFrmMain::chkAreaClick);
    connect(chkCount, &QCheckBox::toggled, this, &TFrmMain::chkCountClick);
    connect(chkUpdate, &QCheckBox::toggled, this, &TFrmMain::chkUpdateClick);
    connect(btnPrevious, &QPushButton::clicked, this, &TFrmMain::btnPreviousClick);
    // The program ticks rows with the list's signals blocked, so this runs
    // for the user's ticks only.
    connect(clstArea, &QListWidget::itemChanged, this, &TFrmMain::clstAreaClickCheck);
    connect(btnAction, &QPushButton::clicked, this, &TFrmMain::btnActionClick);
    connect(btnClear, &QPushButton::clicked, this, &TFrmMain::btnClearClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmMain::btnCancelClick);
    // The data lock goes with the run that ends; a run of another process
    // may then be looked for again.
    connect(&m_harvest, &Harvest::runEnded, this, [this] {
        m_dataLock.release();
        watchRuns();
    });
    connect(&m_watchTimer, &QTimer::timeout, this, &TFrmMain::watchRuns);
    // clicked: the user's ticks only; the program sets the box from the
    // timer's state.
    connect(chkMonthly, &QCheckBox::clicked, this, &TFrmMain::chkMonthlyClick);
    connect(btnMonthlyFolder, &QPushButton::clicked, this, &TFrmMain::btnMonthlyFolderClick);
    connect(&m_services, &UserServiceManager::timerRead, this, &TFrmMain::monthlyTimerRead);
    connect(&m_services, &UserServiceManager::timerSet, this, &TFrmMain::monthlyTimerSet);
}

bool TFrmMain::event(QEvent *event)
{
    // The timer may have been changed from a terminal, or a run may have
    // ended, while the user was elsewhere.
    // Not before the settings have named the monthly folder.
    if (event->type() == QEvent::WindowActivate && !m_monthlyFolder.isEmpty())
        readMonthlyTimer();
    return QWidget::event(event);
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmMain::FormShow()
{
    m_watchTimer.start(WatchIdleMs);
    // The settings are loaded from the queue, once the window is on screen.
    QCoreApplication::postEvent(this, new QEvent(FirstShownEvent));
}

void TFrmMain::customEvent(QEvent *event)
{
    if (event->type() == FirstShownEvent)
        loadSettings();
    else
        QWidget::customEvent(event);
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TFrmMain::FormCloseQuery()
{
    if (!m_harvest.windowClosing())
        return false;
    saveSettings();
    return true;
}

void TFrmMain::chkAreaClick()
{
    const bool ticked = chkArea->isChecked();
    for (int row = 0; row < clstArea->count(); ++row)
        setAreaRowTicked(row, ticked);
    if (clstArea->count() > 0)
        clstArea->setFocus();
}

void TFrmMain::clstAreaClickCheck()
{
    // The select-all box follows the rows without handing its own state back
    // to them.
    const bool allTicked = allAreaRowsTicked();
    if (chkArea->isChecked() != allTicked) {
        const QSignalBlocker blocker(chkArea);
        chkArea->setChecked(allTicked);
    }
}

void TFrmMain::chkCountClick()
{
    const bool ticked = chkCount->isChecked();
    edtCount->setEnabled(ticked);
    setFieldColour(edtCount, ticked ? QPalette::Base : QPalette::Button);
    lblCount->setEnabled(ticked);
}

void TFrmMain::chkUpdateClick()
{
    // A box locked by a run keeps what belongs to it locked too.
    const bool open = chkUpdate->isChecked() && chkUpdate->isEnabled();
    const QList<QWidget *> dependants = {lblPrevious, btnPrevious, chkFetchAll};
    for (QWidget *dependant : dependants)
        dependant->setEnabled(open);
}

void TFrmMain::btnPreviousClick()
{
    QString path = m_previousPath;
    if (m_prompts.executeOpenDialog(path))
        setPreviousPath(path);
}

// Clear empties the search conditions only: the choices of the output are the
// user's way of working, not part of a search.
void TFrmMain::btnClearClick()
{
    const int answer = m_prompts.messageBox(QStringLiteral("設定した条件を初期化します。\nよろしいですか？"),
                                            QStringLiteral("変更確認"), MessageFlags::Confirmation);
    if (answer != MessageAnswer::Yes)
        return;

    lblStatus->setText(QString());
    resetStatusColour();
    edtName->clear();
    edtNum1->clear();
    edtNum2->clear();
    edtCount->clear();
    rdName1->setChecked(true);
    cmbLic->setCurrentIndex(0);
    cmbSort->setCurrentIndex(0);
    chkArea->setChecked(false);
    chkCount->setChecked(false);
    for (int row = 0; row < clstArea->count(); ++row)
        setAreaRowTicked(row, false);
    clstArea->setCurrentRow(0);
    edtName->setFocus();
}

void TFrmMain::loadSettings()
{
    const std::optional<SettingsValues> values = loadSettingsFile(settingsPath(m_dataFolder));
    setMonthlyFolder(monthlyFolder(values ? values->monthlyFolder : QString()));
    readMonthlyTimer();
    // A run found working at the start is shown at once.
    watchRuns();
    if (!values) {
        clstArea->setCurrentRow(0);
        return;
    }

    edtName->setText(values->name);
    edtNum1->setText(values->licenseNo1);
    edtNum2->setText(values->licenseNo2);
    // An index outside the list leaves it without a chosen item.
    cmbLic->setCurrentIndex(values->license);
    cmbSort->setCurrentIndex(values->sort);
    if (values->nameKana)
        rdName2->setChecked(true);
    if (values->countTicked)
        chkCount->setChecked(true);
    edtCount->setText(values->count);

    chkUpdate->setChecked(values->refresh);
    setPreviousPath(values->previousPath);
    chkFetchAll->setChecked(values->fetchAll);
    chkGaiji->setChecked(values->gaijiToCharacters);
    chkExtraColumns->setChecked(values->extraColumns);
    chkWorkbook->setChecked(values->workbook);

    // Rows are only ever ticked from the file, never unticked.
    if (!values->area.isEmpty()) {
        const QVector<bool> ticked = ::areaTicks(values->area, clstArea->count());
        for (int row = 0; row < ticked.size(); ++row) {
            if (ticked.at(row))
                setAreaRowTicked(row, true);
        }
    }

    int current = 0;
    if (allAreaRowsTicked())
        chkArea->setChecked(true);
    else
        current = qMax(0, firstTickedAreaRow());
    clstArea->setCurrentRow(current);
}

void TFrmMain::saveSettings()
{
    SettingsValues values;
    values.countTicked = chkCount->isChecked();
    values.count = edtCount->text();
    values.name = edtName->text();
    values.licenseNo1 = edtNum1->text();
    values.licenseNo2 = edtNum2->text();
    values.license = cmbLic->currentIndex();
    values.sort = cmbSort->currentIndex();
    values.nameKana = rdName2->isChecked();
    values.area = areaText(areaTicks());
    values.refresh = chkUpdate->isChecked();
    values.previousPath = m_previousPath;
    values.fetchAll = chkFetchAll->isChecked();
    values.gaijiToCharacters = chkGaiji->isChecked();
    values.extraColumns = chkExtraColumns->isChecked();
    values.workbook = chkWorkbook->isChecked();
    // A file that cannot be written loses this session's conditions; the
    // window closes all the same.
    saveSettingsFile(settingsPath(m_dataFolder), values);
}

QVector<bool> TFrmMain::areaTicks() const
{
    QVector<bool> ticked(clstArea->count());
    for (int row = 0; row < clstArea->count(); ++row)
        ticked[row] = clstArea->item(row)->checkState() == Qt::Checked;
    return ticked;
}

void TFrmMain::setAreaRowTicked(int row, bool ticked)
{
    const QSignalBlocker blocker(clstArea);
    clstArea->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool TFrmMain::allAreaRowsTicked() const
{
    return !areaTicks().contains(false);
}

int TFrmMain::firstTickedAreaRow() const
{
    return areaTicks().indexOf(true);
}

void TFrmMain::setPreviousPath(const QString &path)
{
    m_previousPath = path;
    showPath(lblPrevious, path);
}
