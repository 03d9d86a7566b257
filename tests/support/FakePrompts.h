#pragma once

#include "platform/Prompts.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

// Prompts that answer from a queue and record what was asked.
class FakePrompts : public Prompts
{
public:
    struct Shown
    {
        QString text;
        QString title;
        unsigned flags;
    };

    int messageBox(const QString &text, const QString &title, unsigned flags) override
    {
        shown.append({text, title, flags});
        if (onMessage)
            onMessage();
        if (!answers.isEmpty())
            return answers.dequeue();
        return unansweredResult(flags);
    }
    bool executeSaveDialog(QString &fileName) override
    {
        proposedNames << fileName;
        if (saveNames.isEmpty() || saveNames.head().isEmpty()) {
            if (!saveNames.isEmpty())
                saveNames.dequeue();
            return false;
        }
        fileName = saveNames.dequeue();
        return true;
    }
    bool executeOpenDialog(QString &fileName) override
    {
        proposedOpenNames << fileName;
        if (openNames.isEmpty())
            return false;
        const QString chosen = openNames.dequeue();
        if (chosen.isEmpty())
            return false;
        fileName = chosen;
        return true;
    }
    bool executeFolderDialog(QString &folder) override
    {
        proposedFolders << folder;
        if (folderNames.isEmpty())
            return false;
        const QString chosen = folderNames.dequeue();
        if (chosen.isEmpty())
            return false;
        folder = chosen;
        return true;
    }
    void messageBeep() override { ++beeps; }
    void openDocument(const QString &path) override { opened << path; }

    QQueue<int> answers;
    QQueue<QString> saveNames; // an empty name cancels the dialog
    QList<Shown> shown;
    QStringList proposedNames;
    QQueue<QString> openNames; // an empty name, or none, cancels the dialog
    QStringList proposedOpenNames;
    QQueue<QString> folderNames; // an empty name, or none, cancels the dialog
    QStringList proposedFolders;
    QStringList opened;
    int beeps = 0;
    // Runs while a box is "open", like the nested loop of a real box.
    std::function<void()> onMessage;
};
