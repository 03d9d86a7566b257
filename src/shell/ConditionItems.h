#pragma once

#include <QStringList>

// The items of the main window's two drop-down lists.

// Licence authorities: "（指定なし）", "信託会社等", "00 国土交通大臣", the 47
// prefectures "01 北海道" to "47 沖縄県", then the Hokkaido bureaus "51" to "64".
const QStringList &licenseAuthorityItems();

// Output orders: even indexes ascending, odd ones descending.
const QStringList &sortOrderItems();
