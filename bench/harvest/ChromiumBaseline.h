#pragma once

#include <QJsonObject>
#include <QStringList>

#include <functional>

// The same detail pages loaded by a bare page of the program's browser
// profile, with nothing of the program around it but the same blocking
// pause: what Qt WebEngine costs by itself, to tell it apart from what the
// program adds. processCpuMs reads the CPU of the process to be counted.
QJsonObject measureBareLoads(const QStringList &addresses, int pauseMs, const std::function<qint64()> &processCpuMs);
