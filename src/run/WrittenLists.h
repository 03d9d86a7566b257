#pragma once

#include "crawl/ListPlace.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct BrokerRow;
struct ResumePlace;

// Reading back what a stopped run wrote, up to its place.

// The first `length` bytes of a file the stopped run wrote: what its place
// counts.
QByteArray writtenPart(const QString &path, qint64 length);

// The fields of each line of a list the program wrote; a line that does not
// read as one (the empty one after the last line end) is passed over.
QList<QStringList> csvLines(const QByteArray &bytes);

// The rows the stopped run had written, in file order.
QList<BrokerRow> rowsWrittenBefore(const ResumePlace &place);

// The hits the stopped run had done: those of its rows (rowsWrittenBefore)
// and of its list of lost hits, in file order.
QList<DoneHit> hitsDoneBefore(const ResumePlace &place, const QList<BrokerRow> &rows);
