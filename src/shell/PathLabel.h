#pragma once

#include <QString>

class QLabel;
class QWidget;

// A file's or a folder's path shown in a sunken label rather than a field:
// a long path keeps both its ends in view, cut in the middle, and the whole
// path shows as the label's tool tip.

// The empty label, framed and filled like a field.
QLabel *createPathLabel(QWidget *parent);

// Shows path in the label, cut to the label's width.
void showPath(QLabel *label, const QString &path);
