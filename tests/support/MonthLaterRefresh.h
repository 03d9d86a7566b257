#pragma once

#include "SiteCases2026.h"
#include "extract/BrokerFile.h"

#include <algorithm>

#include <gtest/gtest.h>

// A refresh of 福岡県 from last month's file, once the site copy's register
// has changed as SiteCases2026::MonthLater says: the rows of the new and the
// changed brokers are read anew, the lines of a full run now; every other
// row is last month's line, byte for byte (what the list does not show, a
// new telephone, stays unseen).
inline void expectRefreshedFromLastMonth(const BrokerFile &lastMonth, const BrokerFile &fullRun,
                                         const BrokerFile &refreshed)
{
    using namespace SiteCases2026::MonthLater;
    ASSERT_EQ(refreshed.rows.size(), fullRun.rows.size());
    for (int k = 0; k < refreshed.rows.size(); ++k) {
        const QString key = refreshed.rows[k][Column::LicenseKey];
        SCOPED_TRACE(key.toStdString());
        if (key == newLicence || key == newTradeName || key == newRepresentative) {
            EXPECT_EQ(refreshed.lines[k], fullRun.lines[k]);
            continue;
        }
        const auto previous = std::find(lastMonth.rows.begin(), lastMonth.rows.end(), refreshed.rows[k]);
        ASSERT_NE(previous, lastMonth.rows.end());
        EXPECT_EQ(refreshed.lines[k], lastMonth.lines[int(previous - lastMonth.rows.begin())]);
    }
}
