#include "E2eFixture.h"

#include "SiteCasesGaiji.h"
#include "extract/BrokerFile.h"
#include "extract/RowChanges.h"
#include "platform/AnsiCodePage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>

namespace {

// 長崎県 writes 塚, 辻 and 𠮷 and a kanji no one has decided as codes of
// CP932's user-defined area.
class Gaiji : public E2eFixture
{
protected:
    BrokerRow rowOf(const QString &fileName, const QString &key) const
    {
        const BrokerFileReading reading = readBrokerFile(outputPath(fileName));
        if (!reading.file) {
            ADD_FAILURE() << reading.error.toStdString();
            return BrokerRow();
        }
        for (const BrokerRow &row : reading.file->rows) {
            if (row[Column::LicenseKey] == key)
                return row;
        }
        ADD_FAILURE() << "no row of " << key.toStdString();
        return BrokerRow();
    }

    bool run(const QString &fileName, bool ordinary)
    {
        control<QCheckBox>("chkGaiji")->setChecked(ordinary);
        QtPrompts::queueAnswer(MessageAnswer::No);
        return runToEnd(fileName);
    }
};

TEST_F(Gaiji, NamesAreWrittenAsPeopleReadThem)
{
    using namespace SiteCasesGaiji;
    const QChar tsukaCode(0xE45F), tsukaAddressCode(0xE484), tsujiCode(0xE532), yoshiCode(0xE001),
        undecidedCode(0xE1D7);
    tickPrefectures({QStringLiteral("長崎県")});
    ASSERT_TRUE(run(QStringLiteral("ordinary.csv"), true));
    ASSERT_TRUE(run(QStringLiteral("codes.csv"), false));

    struct Case
    {
        const char *name;
        QString key;
        Column column;
        QString ordinary; // with the box ticked
        QString codes;    // without
    };
    const Case cases[] = {
        {"TsukaInATradeName", tsuka, Column::TradeName, QStringLiteral("大塚不動産株式会社"),
         QStringLiteral("大") + tsukaCode + QStringLiteral("不動産株式会社")},
        {"TsukaInAnAddress", tsuka, Column::OfficeAddress, QStringLiteral("長崎県長崎市石塚町1-2-3"),
         QStringLiteral("長崎県長崎市石") + tsukaAddressCode + QStringLiteral("町1-2-3")},
        {"TsujiInARepresentative", tsuji, Column::Representative, QStringLiteral("辻　健一"),
         tsujiCode + QStringLiteral("　健一")},
        {"TwoCodesInOneName", twoCodes, Column::TradeName, QStringLiteral("辻塚建設株式会社"),
         QString(tsujiCode) + tsukaAddressCode + QStringLiteral("建設株式会社")},
        // CP932 has no 𠮷, and no one knows the other: their codes stay.
        {"YoshiOutsideCp932", yoshi, Column::TradeName, yoshiCode + QStringLiteral("田ハウジング株式会社"),
         yoshiCode + QStringLiteral("田ハウジング株式会社")},
        {"AnUndecidedCode", undecided, Column::Representative, undecidedCode + QStringLiteral("川　修"),
         undecidedCode + QStringLiteral("川　修")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowOf(QStringLiteral("ordinary.csv"), c.key)[c.column], c.ordinary);
        EXPECT_EQ(rowOf(QStringLiteral("codes.csv"), c.key)[c.column], c.codes);
    }
    // On the disk: 塚 and 辻 in their ordinary CP932 bytes, 𠮷 and the
    // undecided kanji in their user-defined ones; never a "?".
    const QByteArray ordinary = fileBytes(outputPath(QStringLiteral("ordinary.csv")));
    EXPECT_TRUE(ordinary.contains(toAnsi(QStringLiteral("大塚不動産"))));
    EXPECT_TRUE(ordinary.contains(toAnsi(QStringLiteral("辻　健一"))));
    EXPECT_FALSE(ordinary.contains("\xF5\xF4"));
    EXPECT_TRUE(ordinary.contains("\xF0\x41"));
    EXPECT_TRUE(ordinary.contains("\xF2\xA0"));
    EXPECT_FALSE(QByteArray(ordinary).replace("?sv_licenseNo=", "").contains('?'));
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("codes.csv"))).contains("\xF5\xF4"));

    // A refresh from the file written with the codes, every broker read
    // again: the characters alone are no change.
    control<QCheckBox>("chkUpdate")->setChecked(true);
    QtPrompts::queueOpenFileName(outputPath(QStringLiteral("codes.csv")));
    QTest::mouseClick(control<QAbstractButton>("btnPrevious"), Qt::LeftButton);
    control<QCheckBox>("chkFetchAll")->setChecked(true);
    ASSERT_TRUE(run(QStringLiteral("refreshed.csv"), true));
    EXPECT_EQ(fileBytes(outputPath(changeReportPath(QStringLiteral("refreshed.csv")))).count('\n'), 1)
        << "the header alone";
    EXPECT_TRUE(fileBytes(outputPath(QStringLiteral("refreshed.csv"))) == ordinary);
}

} // namespace
