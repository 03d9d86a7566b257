#pragma once

#include "SiteProcess.h"

#include <QString>
#include <QStringList>

// Whether a refresh wrote what it should, so that its figures are those of
// a sound run: against the file it was refreshed from, what the site changed
// and the brokers whose pages it read.
struct RefreshCheck
{
    int rows = -1;              // of the refreshed file; -1 when it cannot be read
    int previousRows = -1;      // of the file it was refreshed from
    int rowsChanged = 0;        // rows unlike the previous file's row in the same place
    QStringList changedUnasked; // keys of such rows the site did not change
    QStringList changesMissed;  // keys the site changed whose rows are as before
    QStringList readUnasked;    // brokers whose pages were read that the site did not change
    QStringList changesUnread;  // brokers the site changed whose pages were not read
    int reportChanged = -1;     // 変更 lines of the change report; -1 when it cannot be read
    int reportOthers = 0;       // its 新規 and 消滅 lines
    QString error;

    bool sound(int hits, const MonthLaterChanges &changes) const;
    // One line: what was found, and what is wrong if anything is.
    QString summary(int hits, const MonthLaterChanges &changes) const;
};

RefreshCheck checkRefresh(const QString &previousPath, const QString &refreshedPath, const MonthLaterChanges &changes,
                          const QStringList &brokersRead);
