/*
 * Answers a run's message boxes and save dialog at once, so that a run without a window waits for
 * nobody: the texts go out through the progress line, and the answers come from the constructor's
 * values or from unansweredResult.
 */
#include "batch/BatchPrompts.h"

#include "batch/ProgressLine.h"

#include <QStringList>

namespace {

// The end message asks whether to open the file; nobody is there to.
QString withoutOpenQuestion(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeAll(QStringLiteral("保存したファイルを開きますか？"));
    // Removing the question can leave the blank lines before it at the end, so these go too; a
    // text with nothing else becomes empty.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

BatchPrompts::BatchPrompts(ProgressLine &progress, const QString &outputPath, int resumeAnswer)
    : m_progress(progress)
    , m_outputPath(outputPath)
    , m_resumeAnswer(resumeAnswer)
{}

int BatchPrompts::messageBox(const QString &text, const QString &title, unsigned flags)
{
    Q_UNUSED(title)
    // 再開確認 is the one box with Cancel.
    if ((flags & MessageFlags::ButtonMask) == MessageFlags::YesNoCancel) {
        m_progress.writeLine(m_resumeAnswer == MessageAnswer::Yes
                                 ? QStringLiteral("中断した取得を続きから再開します。")
                                 : QStringLiteral("中断した取得を破棄し、最初から取得します。"));
        return m_resumeAnswer;
    }
    m_progress.writeLine(withoutOpenQuestion(text));
    return unansweredResult(flags);
}

bool BatchPrompts::executeSaveDialog(QString &fileName)
{
    // Without a path, fileName is left untouched and the dialog counts as not accepted.
    if (m_outputPath.isEmpty())
        return false;
    fileName = m_outputPath;
    return true;
}
