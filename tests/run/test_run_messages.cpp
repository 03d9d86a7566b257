/*
 * Checks the warning that lists the columns no broker's page had; an empty set gives empty text.
 */
#include "run/RunMessages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RunMessages, LabelsNeverFoundNamesTheColumnsInTheirOrder)
{
    ColumnSet missing;
    EXPECT_EQ(RunMessages::labelsNeverFound(missing), QString());

    // Set in reverse, so only the columns' own order can put 資本金 first.
    missing.set(size_t(Column::SideBusinesses));
    missing.set(size_t(Column::Capital));
    EXPECT_EQ(RunMessages::labelsNeverFound(missing),
              u"次の項目はどの業者の概要ページにもありませんでした（サイトの変更かもしれません）：資本金、兼業"_s);
}

} // namespace
