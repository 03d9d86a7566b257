#pragma once

#include <QStringList>

// The 47 prefectures in the site's order, which the window's prefecture list
// and the site check follow; the site's code of a prefecture is its index + 1.
const QStringList &prefectureNames();
