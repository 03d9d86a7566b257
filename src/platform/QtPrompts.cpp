/*
 * Shows the desktop's message boxes and file dialogs, or answers them from scripts. The queues,
 * the scripted-only switch and the records of what was shown are function-local statics, so every
 * QtPrompts object shares them. A message box is recorded first, then answered from the queue,
 * from the scripted-only default or by the user, in that order; the save and open dialogs look in
 * their own queues before they appear.
 */
#include "platform/QtPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

QQueue<int> &queuedAnswers()
{
    static QQueue<int> answers;
    return answers;
}

QQueue<QString> &queuedSaveNames()
{
    static QQueue<QString> names;
    return names;
}

QQueue<QString> &queuedOpenNames()
{
    static QQueue<QString> names;
    return names;
}

// Takes the next scripted answer of a file dialog: true when there was one,
// with answered false for an empty name, which stands for Cancel.
bool takeScriptedName(QQueue<QString> &names, QString &fileName, bool &answered)
{
    // fileName stays untouched on this path and on a scripted Cancel, so the caller keeps its
    // proposal.
    if (names.isEmpty())
        return false;
    const QString scripted = names.dequeue();
    answered = !scripted.isEmpty();
    if (answered)
        fileName = scripted;
    return true;
}

bool &scriptedOnly()
{
    static bool scripted = false;
    return scripted;
}

// Shows a dialog for a CSV file, the proposed name selected; a bare name, or
// none, starts in the user's documents folder. False when the user cancels.
bool chooseCsvFile(QFileDialog &dialog, QString &fileName)
{
    dialog.setNameFilter(QStringLiteral("CSVファイル (*.csv)"));
    // An absolute proposal needs no start folder, as selectFile() below goes to the folder in its
    // path.
    if (fileName.isEmpty() || QFileInfo(fileName).isRelative())
        dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

QMessageBox::Icon iconFor(unsigned flags)
{
    switch (flags & MessageFlags::IconMask) {
    case MessageFlags::IconQuestion:
        return QMessageBox::Question;
    case MessageFlags::IconWarning:
        return QMessageBox::Warning;
    case MessageFlags::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtPrompts::messageBox(const QString &text, const QString &title, unsigned flags)
{
    // Recorded ahead of every return, so scripted boxes are listed as well as real ones.
    shownMessages().append({text, title, flags});
    // The queued number is returned as it is, even if the box has no such button.
    if (!queuedAnswers().isEmpty())
        return queuedAnswers().dequeue();
    if (scriptedOnly())
        return unansweredResult(flags);

    QMessageBox box(iconFor(flags), title, text, QMessageBox::NoButton, m_owner);
    if (flags & MessageFlags::TopMost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Flags 0x40124 give button value 4, Yes and No with No as the default; 0x40023 gives 3, which
    // adds Cancel and makes Yes the default.
    const unsigned buttons = flags & MessageFlags::ButtonMask;
    if (buttons == MessageFlags::YesNo || buttons == MessageFlags::YesNoCancel) {
        const bool cancel = buttons == MessageFlags::YesNoCancel;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No
                               | (cancel ? QMessageBox::Cancel : QMessageBox::NoButton));
        box.setDefaultButton((flags & MessageFlags::DefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
        // Without Cancel, Qt takes No as the escape button, so closing such a box agrees with
        // unansweredResult().
        if (cancel) {
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
            box.setEscapeButton(QMessageBox::Cancel);
        }
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        default:
            return MessageAnswer::Cancel;
        }
    }
    // The only button left is OK, so how the box was closed makes no difference.
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

bool QtPrompts::executeSaveDialog(QString &fileName)
{
    bool answered = false;
    if (takeScriptedName(queuedSaveNames(), fileName, answered))
        return answered;
    QFileDialog dialog(m_owner, QStringLiteral("取得情報の保存先を指定してください"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Leaves the question about overwriting an existing file to the dialog itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    return chooseCsvFile(dialog, fileName);
}

bool QtPrompts::executeOpenDialog(QString &fileName)
{
    bool answered = false;
    if (takeScriptedName(queuedOpenNames(), fileName, answered))
        return answered;
    QFileDialog dialog(m_owner, QStringLiteral("前回の結果ファイルを選択してください"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chooseCsvFile(dialog, fileName);
}

bool QtPrompts::executeFolderDialog(QString &folder)
{
    QFileDialog dialog(m_owner, QStringLiteral("毎月の一覧を保存するフォルダーを選択してください"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A folder not made yet: its parent is the nearest place to start from.
    QString start = folder;
    // With only /home/u in place, /home/u/a/b climbs to /home/u. A path that is its own parent,
    // such as the root, ends the loop.
    while (!start.isEmpty() && !QFileInfo(start).isDir() && QFileInfo(start).path() != start)
        start = QFileInfo(start).path();
    dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    folder = dialog.selectedFiles().constFirst();
    return true;
}

void QtPrompts::messageBeep()
{
    QApplication::beep();
}

void QtPrompts::openDocument(const QString &path)
{
    // Noted before the environment check, so the record also covers documents that are not opened.
    openedDocuments() << path;
    if (qEnvironmentVariableIsSet("PERMORE_NO_DESKTOP_OPEN"))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtPrompts::setScriptedOnly(bool scripted)
{
    scriptedOnly() = scripted;
}

// Answers are used first in, first out, one per box.
void QtPrompts::queueAnswer(int answer)
{
    queuedAnswers().enqueue(answer);
}

void QtPrompts::queueSaveFileName(const QString &fileName)
{
    queuedSaveNames().enqueue(fileName);
}

void QtPrompts::queueOpenFileName(const QString &fileName)
{
    queuedOpenNames().enqueue(fileName);
}

// Returns the live list: later boxes are added to it, and resetScript() empties it.
QList<QtPrompts::Shown> &QtPrompts::shownMessages()
{
    static QList<Shown> shown;
    return shown;
}

QStringList &QtPrompts::openedDocuments()
{
    static QStringList opened;
    return opened;
}

// Clears queues and records but leaves the scripted-only switch as it was.
void QtPrompts::resetScript()
{
    queuedAnswers().clear();
    queuedSaveNames().clear();
    queuedOpenNames().clear();
    shownMessages().clear();
    openedDocuments().clear();
}
