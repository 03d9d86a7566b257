// The outputs of stopped runs whose place is gone, told from complete lists.

#include "platform/Crc32.h"
#include "run/ResumeFile.h"
#include "run/UnfinishedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A stopped run's output is unfinished while it starts as the run left it:
// rows written after its last place do not change that; a file written anew,
// or a new run into it, does.
TEST(UnfinishedFiles, AFileIsUnfinishedWhileItStartsAsItsRunLeftIt)
{
    struct Case
    {
        const char *name;
        QByteArray after; // the file's bytes when it is looked up
        bool forgotten;   // a new run began into it
        bool unfinished;
    };
    const QByteArray written = "header\r\nrow 1\r\nrow 2\r\n";
    const Case cases[] = {
        {"AsLeft", written, false, true},
        {"ARowBehindThePlace", written + "row 3\r\n", false, true},
        {"WrittenAnew", "header\r\nrow 1\r\nrow X\r\nrow 3\r\n", false, false},
        {"Shorter", "header\r\n", false, false},
        {"ANewRunIntoIt", written, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("db")));
        const QString output = folder.filePath(QStringLiteral("list.csv"));
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(written);
        file.close();
        ResumePlace place;
        place.outputPath = output;
        place.outputLength = written.size();
        place.outputCrc = crc32(written);
        place.choices.refresh = true;
        place.previousReadFrom = folder.filePath(QStringLiteral("list_前回.csv"));

        ASSERT_TRUE(recordUnfinishedFile(folder.path(), place));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.after);
        file.close();
        if (c.forgotten)
            forgetUnfinishedFile(folder.path(), output);

        const std::optional<UnfinishedFile> found = unfinishedFile(folder.path(), output);
        ASSERT_EQ(found.has_value(), c.unfinished);
        if (found) {
            EXPECT_EQ(found->lastMonthPath, place.previousReadFrom);
        }
    }
}

} // namespace
