#pragma once

#include "platform/Trimmed.h"

#include <QString>
#include <QVector>

#include <optional>

// The search conditions as the main window holds them.
struct SearchConditions
{
    QString name;             // edtName, as typed
    bool kana = false;        // rdName2 chosen
    int licenseIndex = -1;    // cmbLic
    QString licenseItemText;  // text of the selected cmbLic item
    QString numberFrom;       // edtNum1
    QString numberTo;         // edtNum2
    int sortIndex = 0;        // cmbSort
    QVector<bool> areaTicked; // clstArea, one entry per row
    bool countTicked = false; // chkCount
    QString countText;        // edtCount

    // The hit the reading of the first prefecture starts at: 0 when chkCount
    // is not ticked; none when edtCount holds no whole number above 0.
    std::optional<int> startPosition() const
    {
        if (!countTicked)
            return 0;
        bool ok = false;
        const int position = trimmed(countText).toInt(&ok);
        return ok && position > 0 ? std::optional<int>(position) : std::nullopt;
    }
};

// How the run writes its file, as the main window holds it.
struct OutputChoices
{
    bool refresh = false;          // chkUpdate: only the brokers changed since the previous file
    QString previousPath;          // edtPrevious: the previous file this program wrote
    bool fetchAll = false;         // chkFetchAll: every broker read again all the same
    bool gaijiToCharacters = true; // chkGaiji: the site's user-defined characters as ordinary ones
    bool extraColumns = false;     // chkExtraColumns: three more columns after the 19
    bool workbook = false;         // chkWorkbook: an Excel workbook beside the finished list
};

// What the crawl reads from and shows in the main window.
class CrawlView
{
public:
    virtual ~CrawlView() = default;

    virtual SearchConditions conditions() const = 0;
    virtual OutputChoices outputChoices() const = 0;
    // Text of row index of the prefecture list.
    virtual QString areaItemText(int index) const = 0;

    // Status line; the text is on screen when the call returns.
    virtual void setStatus(const QString &text) = 0;

    // Advances the bar by one step and repaints it at once.
    virtual void stepProgress() = 0;
    // Taskbar button progress; only used when the run's taskbarProgress is set.
    virtual void setTaskbarProgressValue(qint64 value) = 0;
    virtual qint64 taskbarProgressValue() const = 0;
};
