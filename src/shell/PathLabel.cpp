/*
 * The text is cut for the label's width at the time of the call, so showPath has to run again
 * after a resize.
 */
#include "shell/PathLabel.h"

#include <QLabel>

QLabel *createPathLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    label->setIndent(3);
    return label;
}

void showPath(QLabel *label, const QString &path)
{
    // With an indent of 3, contents 200 pixels wide leave 194.
    const int room = label->contentsRect().width() - 2 * label->indent();
    label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, room));
    label->setToolTip(path);
}
