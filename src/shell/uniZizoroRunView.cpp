// What a harvest run does to the main window.

#include "shell/uniZizoro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

SearchConditions TFrmMain::conditions() const
{
    SearchConditions conditions;
    conditions.name = edtName->text();
    conditions.kana = rdName2->isChecked();
    conditions.licenseIndex = cmbLic->currentIndex();
    conditions.licenseItemText = cmbLic->currentText();
    conditions.numberFrom = edtNum1->text();
    conditions.numberTo = edtNum2->text();
    conditions.sortIndex = cmbSort->currentIndex();
    conditions.areaTicked = areaTicks();
    conditions.countTicked = chkCount->isChecked();
    conditions.countText = edtCount->text();
    return conditions;
}

OutputChoices TFrmMain::outputChoices() const
{
    OutputChoices choices;
    choices.refresh = chkUpdate->isChecked();
    choices.previousPath = m_previousPath;
    choices.fetchAll = chkFetchAll->isChecked();
    choices.gaijiToCharacters = chkGaiji->isChecked();
    choices.extraColumns = chkExtraColumns->isChecked();
    choices.workbook = chkWorkbook->isChecked();
    return choices;
}

QString TFrmMain::areaItemText(int index) const
{
    const QListWidgetItem *item = clstArea->item(index);
    return item ? item->text() : QString();
}

void TFrmMain::setCountText(const QString &text)
{
    edtCount->setText(text);
}

void TFrmMain::setConditions(const SearchConditions &conditions)
{
    edtName->setText(conditions.name);
    (conditions.kana ? rdName2 : rdName1)->setChecked(true);
    cmbLic->setCurrentIndex(conditions.licenseIndex);
    edtNum1->setText(conditions.numberFrom);
    edtNum2->setText(conditions.numberTo);
    cmbSort->setCurrentIndex(conditions.sortIndex);
    for (int row = 0; row < clstArea->count(); ++row)
        setAreaRowTicked(row, conditions.areaTicked.value(row));
    // The select-all box follows the rows, as when the user ticks them.
    clstAreaClickCheck();
    chkCount->setChecked(conditions.countTicked);
    edtCount->setText(conditions.countText);
}

void TFrmMain::setOutputChoices(const OutputChoices &choices)
{
    chkUpdate->setChecked(choices.refresh);
    setPreviousPath(choices.previousPath);
    chkFetchAll->setChecked(choices.fetchAll);
    chkGaiji->setChecked(choices.gaijiToCharacters);
    chkExtraColumns->setChecked(choices.extraColumns);
    chkWorkbook->setChecked(choices.workbook);
}

void TFrmMain::lockInputs()
{
    const QList<QWidget *> inputs = {edtName,  edtNum1,         edtNum2,     edtCount,    rdName1,     rdName2,
                                     cmbLic,   cmbSort,         chkArea,     chkCount,    clstArea,    lblName,
                                     lblLic,   lblLic1,         lblLic2,     lblNum1,     lblNum2,     lblSort,
                                     lblPos,   lblCount,        chkUpdate,   lblPrevious, btnPrevious, chkFetchAll,
                                     chkGaiji, chkExtraColumns, chkWorkbook, btnAction,   btnClear};
    for (QWidget *input : inputs)
        input->setEnabled(false);
    m_inputsLocked = true;
    btnCancel->setEnabled(true);
    btnCancel->setFocus();
    // The locked state must be on screen before the first page is requested.
    repaint();
}

void TFrmMain::releaseInputs()
{
    const QList<QWidget *> inputs = {edtName,   edtNum1,  edtNum2,         rdName1,     rdName2,   cmbLic,
                                     cmbSort,   chkArea,  chkCount,        clstArea,    lblName,   lblLic,
                                     lblLic1,   lblLic2,  lblNum1,         lblNum2,     lblSort,   lblPos,
                                     chkUpdate, chkGaiji, chkExtraColumns, chkWorkbook, btnAction, btnClear};
    for (QWidget *input : inputs)
        input->setEnabled(true);
    m_inputsLocked = false;
    btnCancel->setEnabled(false);
    // The start-position field follows its box again, so that a user who
    // ticked it can change the position for the next run; so do the previous
    // file and its choices.
    chkCountClick();
    chkUpdateClick();
}

// The window's own run; a run of another process disables Start alone.
bool TFrmMain::inputsLocked() const
{
    return m_inputsLocked;
}

void TFrmMain::disableCancel()
{
    btnCancel->setEnabled(false);
}

void TFrmMain::setStatus(const QString &text)
{
    showStatusText(text);
    lblStatus->repaint();
}

// The line stands at the right edge, as the window always shows it; a line
// wider than the window starts at its left edge instead, so that the
// prefecture and the counts stay in sight and only the notes at its end are
// cut.
void TFrmMain::showStatusText(const QString &text)
{
    const bool fits = lblStatus->fontMetrics().horizontalAdvance(text) <= lblStatus->contentsRect().width();
    lblStatus->setAlignment((fits ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    lblStatus->setText(text);
}

void TFrmMain::resetStatusColour()
{
    QPalette palette = lblStatus->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Active, QPalette::WindowText));
    lblStatus->setPalette(palette);
}

void TFrmMain::setProgressMax(int max)
{
    prgBar->setMaximum(max);
}

int TFrmMain::progressMax() const
{
    return prgBar->maximum();
}

void TFrmMain::setProgressPosition(int position)
{
    // The bar ignores values outside its range; the run expects them held
    // at the nearer end.
    prgBar->setValue(qBound(prgBar->minimum(), position, prgBar->maximum()));
}

int TFrmMain::progressPosition() const
{
    return prgBar->value();
}

void TFrmMain::stepProgress()
{
    setProgressPosition(prgBar->value() + 1);
    prgBar->repaint();
}

bool TFrmMain::taskbarProgressAvailable() const
{
    return m_taskbar.isAvailable();
}

void TFrmMain::setTaskbarProgressMax(qint64 max)
{
    m_taskbar.setMaximum(max);
}

qint64 TFrmMain::taskbarProgressMax() const
{
    return m_taskbar.maximum();
}

void TFrmMain::setTaskbarProgressValue(qint64 value)
{
    m_taskbar.setValue(value);
}

qint64 TFrmMain::taskbarProgressValue() const
{
    return m_taskbar.value();
}

void TFrmMain::setBusyCursor()
{
    // One override per run, however often the run asks.
    if (m_busyCursor)
        return;
    m_busyCursor = true;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void TFrmMain::restoreCursor()
{
    if (!m_busyCursor)
        return;
    m_busyCursor = false;
    QGuiApplication::restoreOverrideCursor();
}

void TFrmMain::flashWindow()
{
    // Until the user brings the window to the front.
    QApplication::alert(this, 0);
}

void TFrmMain::terminateApplication()
{
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
