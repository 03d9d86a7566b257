/*
 * Checks the page copies that keepPageCopy writes: the detail count picks the file name, 3 giving
 * file_003.txt, and the fixture compares raw bytes in a temporary folder, so encoding and line
 * ends count too.
 */
#include "FakeRunContext.h"

#include "crawl/PageCopies.h"
#include "extract/PageText.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PageCopyTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FakeRunContext ctx;
    const QString page = u"\"<html lang=\"ja\">\n<td>株式会社テスト</td>\n</html>\""_s;

    void keepWithCount(int detailCount)
    {
        ctx.copyFolder = dir.path();
        ctx.state.place.list.detailCount = detailCount;
        keepPageCopy(ctx, splitPageLines(page));
    }

    QByteArray copyOf(const QString &name) const
    {
        QFile copy(dir.filePath(name));
        // A missing file reads as empty, which never equals expectedCopy().
        return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    }

    static QByteArray expectedCopy()
    {
        // The page's opening quote is gone, the quote before ja has become a line break, and later
        // quotes stay. The hex is the seven-character company name in CP932, two bytes each.
        return "<html lang=\r\nja\">\r\n<td>" + QByteArray::fromHex("8a948eae89ef8ed0836583588367")
            + "</td>\r\n</html>\"\r\n";
    }
};

TEST_F(PageCopyTest, FirstFiveBrokersGetACopyInTheAnsiCodePage)
{
    keepWithCount(3);
    EXPECT_EQ(copyOf(u"file_003.txt"_s), expectedCopy());
}

TEST_F(PageCopyTest, ReloadReplacesTheCopy)
{
    {
        QFile old(dir.filePath(u"file_001.txt"_s));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the new copy, so a write without truncation would leave a tail of x.
        old.write(QByteArray(500, 'x'));
    }
    keepWithCount(1);
    EXPECT_EQ(copyOf(u"file_001.txt"_s), expectedCopy());
}

TEST_F(PageCopyTest, NoCopyOutsideOneToFive)
{
    keepWithCount(0);
    // 0 and 6 lie just outside the range; both calls share one folder, so one check covers them.
    keepWithCount(6);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PageCopyTest, AnUnwritableFolderIsToldOnceAndTheRunGoesOn)
{
    ctx.state.place.list.detailCount = 1;
    ctx.copyFolder = u"/nonexistent-folder/db"_s;
    keepPageCopy(ctx, splitPageLines(page));
    // The second failure must add no status message.
    keepPageCopy(ctx, splitPageLines(page));
    ASSERT_EQ(ctx.window.statusHistory.size(), 1);
    EXPECT_TRUE(ctx.window.status.contains(u"/nonexistent-folder/db/file_001.txt"_s));
    EXPECT_TRUE(ctx.finishCodes.isEmpty());
}

} // namespace
