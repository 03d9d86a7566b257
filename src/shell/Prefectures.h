#pragma once

#include <QStringList>

// The 47 prefectures in the order of the prefecture list; the site's code of
// a prefecture is its index + 1.
const QStringList &prefectureNames();
