#pragma once

#include "platform/Prompts.h"

#include <QQueue>
#include <QStringList>

class QWidget;

// Message boxes and the file dialogs of the desktop. Tests queue their answers
// here and read what was shown; a box with a queued answer is not shown.
class QtPrompts : public Prompts
{
public:
    explicit QtPrompts(QWidget *owner = nullptr)
        : m_owner(owner)
    {}
    void setOwner(QWidget *owner) { m_owner = owner; }

    int messageBox(const QString &text, const QString &title, unsigned flags) override;
    bool executeSaveDialog(QString &fileName) override;
    bool executeOpenDialog(QString &fileName) override;
    bool executeFolderDialog(QString &folder) override;
    void messageBeep() override;
    void openDocument(const QString &path) override;

    // Test seams.
    struct Shown
    {
        QString text;
        QString title;
        unsigned flags;
    };
    // Every box is answered from the queue; one the queue has no answer for
    // gets No (or OK) at once instead of waiting for a user.
    static void setScriptedOnly(bool scripted);
    static void queueAnswer(int answer);
    // An empty name answers the next save dialog with Cancel.
    static void queueSaveFileName(const QString &fileName);
    // An empty name answers the next open dialog with Cancel.
    static void queueOpenFileName(const QString &fileName);
    static QList<Shown> &shownMessages();
    static QStringList &openedDocuments();
    static void resetScript();

private:
    QWidget *m_owner;
};
