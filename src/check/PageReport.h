#pragma once

#include "extract/PageKind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// A field of what a page was read into, by the name the user knows it by.
struct NamedField
{
    QString name;
    QString value;
};

// What the site check tells of one page it asked for: a block of plain
// lines, labelled in Japanese and English, so that it reads in a terminal
// and in a mail to the maintainer alike.
struct PageReport
{
    QString title;                // "検索結果 / result list"
    QString address;              // the address asked for
    std::optional<PageKind> kind; // none: no page came
    QString layout;               // empty: not told for this page
    QStringList lines;            // what was read, one line each
    QString copyPath;             // where the page was saved; empty: not saved
    bool asExpected = false;
    // The site's failure page: the page is asked for again, and only when
    // it never comes does the check end, with the site out of reach.
    bool siteFailing = false;
};

// The kind of a page in the block's words.
QString pageKindLabel(PageKind kind);

// The layout the result list was told to be in.
QString layoutLabel(bool layout2026);

// Two lines: the fields that were read and those left empty, by name.
QStringList fieldLines(const QList<NamedField> &fields);

void printPageReport(QTextStream &out, int number, const PageReport &report);
