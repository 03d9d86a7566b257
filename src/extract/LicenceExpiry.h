#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// A day as the site writes it in either layout: "令和5年4月27日",
// "R05年04月27日", "平成元年01月08日", digits full-width or not. None for
// a day that does not exist in its era: 平成31年05月01日 is no day, nor is
// 令和元年04月30日.
std::optional<QDate> eraDate(QStringView text);

// The last day of a licence's validity ("R05年04月27日からR10年04月26日まで")
// as "yyyy/mm/dd", which a spreadsheet reads as a date; empty when the value
// names no such day.
QString licenceExpiry(const QString &validity);
