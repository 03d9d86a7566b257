#pragma once

#include <QFont>

// The proportional Gothic face of the Japanese desktop at the given pixel
// height, or its metric-compatible stand-in where that face is missing.
QFont japaneseFont(int pixelSize);
