#pragma once

#include "crawl/CrawlView.h"
#include "settings/SettingsFile.h"

#include <QStringList>

#include <optional>

// The items of the window's lists, which the conditions index: the
// prefectures, the licence authorities and the output orders.
struct ControlLists
{
    QStringList prefectures;
    QStringList licenseAuthorities;
    QStringList sortOrders;
};

// The conditions the window shows after loading the settings file.
SearchConditions conditionsFromSettings(const SettingsValues &values, const ControlLists &lists);
OutputChoices choicesFromSettings(const SettingsValues &values);

// The prefecture rows ticked by items given as JIS codes ("13", "01") or
// names ("東京都", or "東京" without its 都道府県). None when an item names
// no prefecture; unknown is then that item.
std::optional<QVector<bool>> prefectureTicks(const QStringList &items, const QStringList &prefectures,
                                             QString *unknown);
