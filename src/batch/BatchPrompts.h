#pragma once

#include "platform/Prompts.h"

class ProgressLine;

// The run's message boxes, for a run without a window: each is written to
// standard error as plain lines and answered at once. The save dialog names
// the file of the command line; 再開確認 gets the command line's answer;
// every other question gets No.
class BatchPrompts : public Prompts
{
public:
    // outputPath: empty when the run is to go on from its place, and makes
    // no new file.
    BatchPrompts(ProgressLine &progress, const QString &outputPath, int resumeAnswer);

    int messageBox(const QString &text, const QString &title, unsigned flags) override;
    bool executeSaveDialog(QString &fileName) override;
    bool executeOpenDialog(QString &) override { return false; }
    void messageBeep() override {}
    void openDocument(const QString &) override {}

private:
    ProgressLine &m_progress;
    QString m_outputPath;
    int m_resumeAnswer;
};
