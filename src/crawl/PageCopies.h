#pragma once

#include <QString>
#include <QStringList>

class RunContext;

// Keeps a copy of the overview page of the prefecture's first five brokers,
// "file_NNN.txt" in the page copy folder, as the program read it (lines
// ended by CR LF, CP932), for looking into a run. It is a help only: a copy
// that cannot be written is skipped, and told once in the status line.
void keepPageCopy(RunContext &ctx, const QStringList &lines);

// Writes a page copy in that form to the file at path; the reason when it
// could not be written, else empty.
QString writePageCopy(const QString &path, const QStringList &lines);
