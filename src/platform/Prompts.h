#pragma once

#include <QString>

// Message box flags and answers, with the values the desktop convention uses.
namespace MessageFlags {
constexpr unsigned ButtonMask = 0xF;
constexpr unsigned YesNoCancel = 0x3;
constexpr unsigned YesNo = 0x4;
constexpr unsigned IconMask = 0xF0;
constexpr unsigned IconQuestion = 0x20;
constexpr unsigned IconWarning = 0x30;
constexpr unsigned IconInformation = 0x40;
constexpr unsigned DefaultButton2 = 0x100;
constexpr unsigned TopMost = 0x40000;

constexpr unsigned Information = TopMost | IconInformation;            // 0x40040
constexpr unsigned Confirmation = TopMost | IconQuestion | YesNo;      // 0x40024
constexpr unsigned ClosingQuestion = Confirmation | DefaultButton2;    // 0x40124
constexpr unsigned Warning = TopMost | IconWarning;                    // 0x40030
constexpr unsigned WarningQuestion = Warning | YesNo | DefaultButton2; // 0x40134
// A question that Esc or the close button leaves unanswered (Cancel).
constexpr unsigned QuestionOrCancel = TopMost | IconQuestion | YesNoCancel; // 0x40023
} // namespace MessageFlags

namespace MessageAnswer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MessageAnswer

// The dialogs and desktop services a run talks to the user through.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // Shows a modal message box; returns the pressed button (MessageAnswer).
    // Esc and the close button answer Cancel where the box has it, else No or
    // OK.
    virtual int messageBox(const QString &text, const QString &title, unsigned flags) = 0;
    // The save dialog: fileName holds the proposed name on entry and the
    // chosen path on return. False when the user cancelled.
    virtual bool executeSaveDialog(QString &fileName) = 0;
    // The open dialog for the file of an earlier run: fileName holds the
    // proposed path on entry and the chosen one on return. False when the
    // user cancelled.
    virtual bool executeOpenDialog(QString &fileName) = 0;
    // The dialog for a folder: folder holds the proposed one on entry and the
    // chosen one on return. False when the user cancelled, and where there is
    // no such dialog (a terminal).
    virtual bool executeFolderDialog(QString &) { return false; }
    virtual void messageBeep() = 0;
    // Opens a document with the desktop's default application.
    virtual void openDocument(const QString &path) = 0;
};

// The answer a box gives when it is closed without a button: Cancel, No or OK.
inline int unansweredResult(unsigned flags)
{
    switch (flags & MessageFlags::ButtonMask) {
    case MessageFlags::YesNoCancel:
        return MessageAnswer::Cancel;
    case MessageFlags::YesNo:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Ok;
    }
}
