#pragma once

#include <QString>

// Address of a broker's overview page and of its office page. The licence key
// goes in as a query value, percent-encoded; keys of letters and digits are
// unchanged.
QString overviewAddress(const QString &base, const QString &key);
QString officeAddress(const QString &base, const QString &key);
