#pragma once

#include <QString>

// The office name of a hit: its summary "<authority>,<office name>" after the
// first comma, so a comma inside the office name stays part of it. Empty when
// the summary holds no comma.
QString officeNameOf(const QString &hitSummary);

// Finds the hit's office (see officeNameOf) on a broker's
// office page and stores "D,P,A,T" (or "D,T" when the address cell has no
// "<br>") in officeRows, replacing what it held; a field holding a comma or a
// double quote is quoted CSV-style. Returns true when the page is
// incomplete: no office was stored and officeRows is still empty, or the page
// is the site failing to answer (officeRows is then left alone).
// A stop asked for ends the scan after the current line.
bool extractOffice(const QString &pageText, const QString &hitSummary, bool stopAsked, QString &officeRows);
