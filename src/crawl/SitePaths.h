#pragma once

#include <QString>

// Page paths of the search site, appended to its base address.
inline QString searchPagePath() { return QStringLiteral("/ZIZORO/zizoroKensaku.do"); }
inline QString officePagePath() { return QStringLiteral("/ZIZORO/tkJimusyo.do?sv_licenseNo="); }
inline QString overviewPagePath() { return QStringLiteral("/ZIZORO/tkGaiyo.do?sv_licenseNo="); }
