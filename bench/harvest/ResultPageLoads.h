#pragma once

#include "extract/ListForm.h"
#include "extract/SiteAddresses.h"

#include <QJsonObject>
#include <QList>

// The first page of the run's result list at each size, loaded by a bare
// page of the program's browser profile as the run's search posts it,
// captured with the program's script and read with its reader, a few times
// each after a warm-up: what Chromium's load, the capture and the reading
// of a page cost at so many rows, apart from the run. listForm: the list's
// form as the run read it, posted again with the size changed.
//
// {"sizes": [{"rows", "rowsRead", "loads", "loadMs", "captureMs", "readMs", "captureChars"}]},
// the times averaged over the loads.
QJsonObject measureResultPages(const SiteAddresses &site, const QList<FormField> &listForm, const QList<int> &sizes,
                               int pauseMs);
