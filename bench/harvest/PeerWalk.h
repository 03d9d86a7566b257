#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The peer set beside the program: Playwright driving Debian's Chromium
// through the office and overview pages of the same brokers on the same site
// copy, pausing as the program does (bench/peer/walk.mjs, installed by
// scripts/setup-peer.sh). Its figures: brokers, brokerMedianBeyondPausesMs,
// pageMedianMs, driverCpuMsPerBroker, chromium; empty with error set when it
// could not run.
QJsonObject walkPeer(const QString &baseAddress, const QStringList &keys, int pauseMs, QString *error);
