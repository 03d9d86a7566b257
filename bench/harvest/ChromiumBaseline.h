#pragma once

#include <QJsonObject>
#include <QList>
#include <QWebEngineHttpRequest>

#include <functional>

// The same detail pages loaded by a bare page of the program's browser
// profile, asked for as the run asked (by GET, or posted on the live site),
// with nothing of the program around it but the same blocking pause: what
// Qt WebEngine costs by itself, to tell it apart from what the program adds.
// processCpuMs reads the CPU of the process to be counted.
QJsonObject measureBareLoads(const QList<QWebEngineHttpRequest> &requests, int pauseMs,
                             const std::function<qint64()> &processCpuMs);
