#include "extract/OverviewExtract.h"
#include "extract/PageText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The overview page tells the main office's address and telephone.
const QString kOverview =
    u"\"<html lang=\"ja\">\n<table>\n\t<th>免許証番号</th>\n\t<td>東京都知事免許　(17)第000001号</td>\n"
    u"\t<th>主たる事務所の<br />所在地</th>\n\t<td>東京都千代田区丸の内１－１</td>\n"
    u"\t<th>電話番号</th>\n\t<td>03-0000-0001</td>\n</table>\n</html>\""_s;

// A branch's row never carries another office's address or telephone.
TEST(BranchOffice, TheRowKeepsToTheHitsOwnOffice)
{
    const ListedDetails today{u"(17)第000001号"_s, u"見本不動産"_s, u"見本　太郎"_s, u"東京都新宿区西新宿2-8-1"_s};
    const ListedOffice found{u"平成1年1月1日"_s, true, u"〒160-0023"_s, u"東京都新宿区西新宿2-8-1"_s,
                             u"03-0000-0002"_s};
    struct Case
    {
        const char *name;
        std::optional<ListedDetails> details;
        std::optional<ListedOffice> office;
        QStringList fields; // 事業所設置年月日, 郵便番号, 住所, 電話番号
    };
    const Case cases[] = {
        {"OfficeFound",
         today,
         found,
         {u"平成1年1月1日"_s, u"〒160-0023"_s, u"東京都新宿区西新宿2-8-1"_s, u"03-0000-0002"_s}},
        // Today's list shows the branch's address; the main office's telephone is not the branch's.
        {"NotOnTheOfficePageInTodaysLayout",
         today,
         std::nullopt,
         {QString(), QString(), u"東京都新宿区西新宿2-8-1"_s, QString()}},
        // The design's list shows no address: the main office's stay.
        {"NotOnTheOfficePageInTheDesignsLayout",
         std::nullopt,
         std::nullopt,
         {QString(), QString(), u"東京都千代田区丸の内1-1"_s, u"03-0000-0001"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OverviewInput input;
        input.page = CapturedPage::fromText(kOverview);
        input.hit = {u"13000001"_s, {u"東京都"_s, u"新宿支店"_s, c.details}};
        input.office = c.office;
        input.site = {u"https://example.test"_s, u"/ZIZORO"_s};
        const QStringList row = extractOverview(input).toList();
        EXPECT_EQ(row.mid(int(Column::OfficeEstablished), 4), c.fields);
    }
}

} // namespace
