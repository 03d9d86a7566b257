#include "extract/OverviewExtract.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// The lines of a broker's overview page between the root tags, laid out as
// the site does: label cell on its own line, value cell on the next.
QStringList overviewLines()
{
    return {
        u"<body>"_s,
        u"<div class=\"detail\">"_s,
        u"<table class=\"re_disp\">"_s,
        u"<tbody>"_s,
        u"<tr>"_s,
        u"  <th>免許証番号</th>"_s,
        u"  <td>東京都知事（３）第０１２３４５号</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>免許の有効期間</th>"_s,
        u"  <td>令和3年1月1日から令和8年1月1日まで</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th scope=\"row\">法人・個人の別</th>"_s,
        u"  <td>法人</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>最初の免許年月日</th>"_s,
        u"  <td>平成10年4月1日</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>商号又は名称</th>"_s,
        u"  <td><p class=\"phonetic\">カブシキガイシャ　テスト</p>株式会社テスト</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>代表者の氏名</th>"_s,
        u"  <td><p class=\"phonetic\">ヤマダ　タロウ</p>山田　太郎</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>主たる事務所の所在地</th>"_s,
        u"  <td>東京都千代田区千代田１－１　テストビル２階</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>電話番号</th>"_s,
        u"  <td>03-0000-0000</td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>加入している宅地建物取引業保証協会</th>"_s,
        u"  <td>"_s,
        u"    （公社）全国宅地建物取引業保証協会"_s,
        u"  </td>"_s,
        u"</tr>"_s,
        u"<tr>"_s,
        u"  <th>免許申請時の資本金</th>"_s,
        u"  <td>1,000万円</td>"_s,
        u"</tr>"_s,
        u"</tbody>"_s,
        u"</table>"_s,
        u"<table class=\"re_disp\"><tbody>"_s,
        u"<tr>"_s,
        u"  <td>兼業</td>"_s,
        u"</tr>"_s,
        u"</tbody>"_s,
        u"</table>"_s,
        u"<table class=\"list\"><tbody>"_s,
        u"  <td>建設業</td>"_s,
        u"  <td>賃貸業</td>"_s,
        u"</tbody></table>"_s,
        u"<table class=\"re_disp\"><tbody>"_s,
        u"<tr>"_s,
        u"  <td>所属団体</td>"_s,
        u"</tr>"_s,
        u"</tbody>"_s,
        u"</table>"_s,
        u"<table class=\"list\"><tbody>"_s,
        u"  <td>（公社）全日本不動産協会</td>"_s,
        u"  <td><span></span></td>"_s,
        u"  <td>（公社）不動産保証協会</td>"_s,
        u"</tbody></table>"_s,
        u"</div>"_s,
        u"</body>"_s,
    };
}

// The page as the capture delivers it, JSON quotes included.
QString capturedPage(const QStringList &body)
{
    return u"\"<html lang=\"ja\"><head><title>業者概要</title></head>\n"_s + body.join(u'\n')
        + u"\n</html>\""_s;
}

OverviewInput inputFor(const QString &pageText)
{
    OverviewInput input;
    input.pageText = pageText;
    input.licenseKey = u"13012345"_s;
    input.hitSummary = u"東京都知事,本店"_s;
    input.officeRows = u"平成10年4月1日,〒100-0001,東京都千代田区千代田1-1,03-1234-5678"_s;
    input.detailCount = 7;
    input.site = {u"https://example.test"_s, u"/ZIZORO"_s};
    return input;
}

QStringList expectedRow()
{
    return {
        u"13012345"_s,
        u"東京都知事（３）第０１２３４５号"_s,
        u"令和3年1月1日から令和8年1月1日まで"_s,
        u"法人"_s,
        u"平成10年4月1日"_s,
        u"株式会社テスト"_s,
        u"カブシキガイシャ　テスト"_s,
        u"山田　太郎"_s,
        u"ヤマダ　タロウ"_s,
        u"本店"_s,
        u"平成10年4月1日"_s,
        u"〒100-0001"_s,
        u"東京都千代田区千代田1-1"_s,
        u"03-1234-5678"_s,
        u"（公社）全国宅地建物取引業保証協会"_s,
        u"1,000万円"_s,
        u"建設業、賃貸業"_s,
        u"（公社）全日本不動産協会、（公社）不動産保証協会"_s,
        u"https://example.test/ZIZORO/tkGaiyo.do?sv_licenseNo=13012345"_s,
    };
}

TEST(ExtractOverview, ReadsEveryField)
{
    const OverviewResult result = extractOverview(inputFor(capturedPage(overviewLines())));
    EXPECT_FALSE(result.pageIncomplete);
    EXPECT_EQ(result.fields, expectedRow());
}

TEST(ExtractOverview, SameCaptureGivesSameRow)
{
    const OverviewInput input = inputFor(capturedPage(overviewLines()));
    EXPECT_EQ(extractOverview(input).fields, extractOverview(input).fields);
}

// One variation of the page or the inputs and the fields it changes.
struct OverviewCase
{
    const char *name;
    std::function<void(QStringList &lines, OverviewInput &input)> change;
    std::map<int, QString> fields; // fields that differ from expectedRow()
    bool incomplete = false;
};

class ExtractOverviewCaseTest : public ::testing::TestWithParam<OverviewCase>
{
};

TEST_P(ExtractOverviewCaseTest, givesTheRow)
{
    const OverviewCase &c = GetParam();
    QStringList lines = overviewLines();
    OverviewInput input = inputFor(QString());
    c.change(lines, input);
    if (input.pageText.isEmpty())
        input.pageText = capturedPage(lines);
    QStringList expected = expectedRow();
    for (const auto &[column, value] : c.fields)
        expected[column] = value;

    const OverviewResult result = extractOverview(input);
    EXPECT_EQ(result.pageIncomplete, c.incomplete);
    EXPECT_EQ(result.fields, expected);
}

void replaceLine(QStringList &lines, const QString &from, const QString &to)
{
    const qsizetype at = lines.indexOf(from);
    ASSERT_GE(at, 0) << from.toStdString();
    lines[at] = to;
}

const QString kAddressFromPage = u"東京都千代田区千代田1-1 テストビル2階"_s;

INSTANTIATE_TEST_SUITE_P(
    Variations, ExtractOverviewCaseTest,
    ::testing::Values(
        OverviewCase{"OfficeRowsWithTwoItemsUnused",
                     [](QStringList &, OverviewInput &in) { in.officeRows = u"d,t"_s; },
                     {{10, QString()}, {11, QString()}, {12, kAddressFromPage}, {13, u"03-0000-0000"_s}}},
        OverviewCase{"NoOfficeRows", [](QStringList &, OverviewInput &in) { in.officeRows.clear(); },
                     {{10, QString()}, {11, QString()}, {12, kAddressFromPage}, {13, u"03-0000-0000"_s}}},
        OverviewCase{"QuotedOfficeItem",
                     [](QStringList &, OverviewInput &in) { in.officeRows = u"\"a,b\",p,a,t"_s; },
                     {{10, u"a,b"_s}, {11, u"p"_s}, {12, u"a"_s}, {13, u"t"_s}}},
        OverviewCase{"AddressTagsGoBeforeTrim",
                     [](QStringList &lines, OverviewInput &in) {
                         in.officeRows.clear();
                         replaceLine(lines, u"  <td>東京都千代田区千代田１－１　テストビル２階</td>"_s,
                                     u"  <td>　港区１―２　</td>\t"_s);
                     },
                     {{10, QString()}, {11, QString()}, {12, u"港区1-2"_s}, {13, u"03-0000-0000"_s}}},
        OverviewCase{"SpaceInsideLabelCell",
                     [](QStringList &lines, OverviewInput &) {
                         replaceLine(lines, u"  <th>免許証番号</th>"_s, u"  <th> 免許証番号</th>"_s);
                     },
                     {{1, QString()}}, true},
        OverviewCase{"NameWithoutReading",
                     [](QStringList &lines, OverviewInput &) {
                         replaceLine(lines,
                                     u"  <td><p class=\"phonetic\">カブシキガイシャ　テスト</p>株式会社テスト</td>"_s,
                                     u"  <td>株式会社テスト</td>"_s);
                     },
                     {{5, QString()}, {6, QString()}}},
        OverviewCase{"LaterLabelReplacesEarlier",
                     [](QStringList &lines, OverviewInput &) {
                         lines.insert(lines.indexOf(u"</tbody>"_s), u"<th>法人・個人の別</th>"_s);
                         lines.insert(lines.indexOf(u"</tbody>"_s), u"<td>個人</td>"_s);
                     },
                     {{3, u"個人"_s}}},
        OverviewCase{"EmptySideBusinessTable",
                     [](QStringList &lines, OverviewInput &) {
                         lines.removeOne(u"  <td>建設業</td>"_s);
                         lines.removeOne(u"  <td>賃貸業</td>"_s);
                     },
                     {{16, QString()}}},
        OverviewCase{"LabelAfterAffiliationsNotRead",
                     [](QStringList &lines, OverviewInput &in) {
                         in.officeRows.clear();
                         lines.insert(lines.size() - 1, u"<th>電話番号</th>"_s);
                         lines.insert(lines.size() - 1, u"<td>999</td>"_s);
                     },
                     {{10, QString()}, {11, QString()}, {12, kAddressFromPage}, {13, u"03-0000-0000"_s}}},
        OverviewCase{"SummaryOfficeNameWithComma",
                     [](QStringList &, OverviewInput &in) { in.hitSummary = u"東京都知事,本店,別館"_s; },
                     {{9, u"本店,別館"_s}}},
        OverviewCase{"SummaryWithEmptyAuthority",
                     [](QStringList &, OverviewInput &in) { in.hitSummary = u",本店"_s; }, {}},
        OverviewCase{"SummaryWithoutComma",
                     [](QStringList &, OverviewInput &in) { in.hitSummary = u"東京都知事"_s; },
                     {{9, QString()}}},
        OverviewCase{"KeyPercentEncodedInAddress",
                     [](QStringList &, OverviewInput &in) { in.licenseKey = u"13 0&1"_s; },
                     {{0, u"13 0&1"_s}, {18, u"https://example.test/ZIZORO/tkGaiyo.do?sv_licenseNo=13%200%261"_s}}},
        OverviewCase{"SiteErrorPage",
                     [](QStringList &lines, OverviewInput &) {
                         lines.insert(1, u"<p>システムエラーが発生しました</p>"_s);
                     },
                     {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ExtractOverview, StopOnEntryGivesNoRow)
{
    OverviewInput input = inputFor(capturedPage(overviewLines()));
    input.stopAsked = true;
    EXPECT_TRUE(extractOverview(input).pageIncomplete);
}

// Bare pages (not captures) to put labels and lists at the page's end.
TEST(ExtractOverview, ValuesBeyondTheLastLineAreNotRead)
{
    const struct
    {
        QString page;
        int column;
    } cases[] = {
        {u"<th>免許証番号</th>\n<td>1</td>\n<th>電話番号</th>"_s, 13},
        {u"<th>免許証番号</th>\n<td>1</td>\n<th>加入している宅地建物取引業保証協会</th>\n<td>X</td>"_s, 14},
    };
    for (const auto &c : cases) {
        OverviewInput input = inputFor(c.page);
        input.officeRows.clear();
        const OverviewResult result = extractOverview(input);
        EXPECT_EQ(result.fields[1], u"1"_s);
        EXPECT_EQ(result.fields[c.column], QString());
    }
}

TEST(ExtractOverview, ListWithoutCloseRunsToSecondToLastLine)
{
    const QString page = u"<th>免許証番号</th>\n<td>1</td>\n<td>兼業</td>\n\n\n\n\n<td>a</td>\n<td>b</td>\n<td>c</td>"_s;
    EXPECT_EQ(extractOverview(inputFor(page)).fields[16], u"a、b"_s);
}

class PageCopyTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    const QString page = u"\"<html lang=\"ja\">\n<td>株式会社テスト</td>\n</html>\""_s;

    void extractWithCount(int detailCount)
    {
        OverviewInput input = inputFor(page);
        input.detailCount = detailCount;
        input.pageCopyFolder = dir.path();
        extractOverview(input);
    }

    QByteArray copyOf(const QString &name) const
    {
        QFile copy(dir.filePath(name));
        return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    }

    static QByteArray expectedCopy()
    {
        return "<html lang=\r\nja\">\r\n<td>" + QByteArray::fromHex("8a948eae89ef8ed0836583588367")
            + "</td>\r\n</html>\"\r\n";
    }
};

TEST_F(PageCopyTest, FirstFiveBrokersGetACopyInTheAnsiCodePage)
{
    extractWithCount(3);
    EXPECT_EQ(copyOf(u"file_003.txt"_s), expectedCopy());
}

TEST_F(PageCopyTest, ReloadReplacesTheCopy)
{
    {
        QFile old(dir.filePath(u"file_001.txt"_s));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(500, 'x'));
    }
    extractWithCount(1);
    EXPECT_EQ(copyOf(u"file_001.txt"_s), expectedCopy());
}

TEST_F(PageCopyTest, NoCopyOutsideOneToFive)
{
    extractWithCount(0);
    extractWithCount(6);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(PageCopy, UnwritableFolderStillGivesTheRow)
{
    OverviewInput input = inputFor(capturedPage(overviewLines()));
    input.detailCount = 1;
    input.pageCopyFolder = u"/nonexistent-folder/db"_s;
    const OverviewResult result = extractOverview(input);
    EXPECT_FALSE(result.pageIncomplete);
    EXPECT_EQ(result.fields, expectedRow());
}

} // namespace
