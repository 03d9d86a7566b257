/*
 * Builds six fixed broker records whose names and addresses mix ordinary text with single
 * private-use characters. Each builder joins those characters into the text, passes the licence
 * data through corporation() and attaches the offices with withOffices(), the main office first.
 * The characters stay as code points here, so turning them into two-byte codes is left to whatever
 * writes the pages. Nothing is shared or cached: each call to brokers() builds the records afresh.
 */
#include "SiteCasesGaiji.h"

#include "SiteCaseBuilders.h"
#include "SiteWords.h"

namespace SiteCasesGaiji {

namespace {

using namespace SiteCaseBuilders;

// The site's codes as a browser decodes them.
const QChar tsukaF5F4(0xE45F);
// The code points follow from the codes: 188 characters per lead byte from F0, counted from
// U+E000, with trail bytes running from 40 and skipping 7F. F65C is 6 × 188 + 28 = 1156, hex 484,
// so U+E484. F5F4 lies past the gap and loses one: 5 × 188 + 180 - 1 = 1119, hex 45F.
const QChar tsukaF65C(0xE484);
const QChar tsujiF74E(0xE532);
const QChar yoshiF041(0xE001);
const QChar undecidedF2A0(0xE1D7);

// Fixes the prefecture, the name and the main-office flag, so callers give only what differs.
SiteOffice mainOffice(const QString &postalCode, const QString &address, const QString &phone,
                      const QString &established)
{
    return office(prefecture, QStringLiteral("本店"), true, postalCode, address, phone, established);
}

SiteBroker tsukaBroker()
{
    // The licence data agree with each other: first licensed in H19 (2007), three renewals of five
    // years lead to R04 (2022), hence the 4. The office opened on the day of the first licence,
    // written there with the full era name.
    return withOffices(
        corporation({tsuka, 4, QStringLiteral("R04年06月01日からR09年05月31日まで"), QStringLiteral("H19年06月01日")},
                    QStringLiteral("大") + tsukaF5F4 + QStringLiteral("不動産株式会社"), QStringLiteral("ｵｵﾂｶﾌﾄﾞｳｻﾝ"),
                    QStringLiteral("見本　太郎"), QStringLiteral("ﾐﾎﾝ　ﾀﾛｳ")),
        {mainOffice(QStringLiteral("〒850-0001"),
                    QStringLiteral("長崎県長崎市石") + tsukaF65C + QStringLiteral("町１－２－３"),
                    QStringLiteral("095-000-0011"), QStringLiteral("平成19年06月01日"))});
}

SiteBroker tsujiBroker()
{
    SiteOffice branch = office(prefecture, tsujiF74E + QStringLiteral("町営業所"), false, QStringLiteral("〒857-0001"),
                               QStringLiteral("長崎県佐世保市") + tsujiF74E + QStringLiteral("町３－３－３"),
                               QStringLiteral("0956-00-0022"), QStringLiteral("平成30年10月01日"));
    // The deputy is not an argument of office(), so it is set before the branch goes into the list
    // below.
    branch.deputy = tsujiF74E + QStringLiteral("　次郎");
    return withOffices(
        corporation({tsuji, 2, QStringLiteral("R03年10月01日からR08年09月30日まで"), QStringLiteral("H28年10月01日")},
                    QStringLiteral("株式会社　長崎ホーム"), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼﾔ　ﾅｶﾞｻｷﾎｰﾑ"),
                    tsujiF74E + QStringLiteral("　健一"), QStringLiteral("ﾂｼﾞ　ｹﾝｲﾁ")),
        {mainOffice(QStringLiteral("〒850-0002"), QStringLiteral("長崎県長崎市大波止２－２－２"),
                    QStringLiteral("095-000-0021"), QStringLiteral("平成28年10月01日")),
         branch});
}

SiteBroker yoshiBroker()
{
    // A first licence: its count is 1 and its validity starts on the very day of the first
    // licence.
    return withOffices(
        corporation({yoshi, 1, QStringLiteral("R05年02月01日からR10年01月31日まで"), QStringLiteral("R05年02月01日")},
                    yoshiF041 + QStringLiteral("田ハウジング株式会社"), QStringLiteral("ﾖｼﾀﾞﾊｳｼﾞﾝｸﾞ"),
                    yoshiF041 + QStringLiteral("田　花子"), QStringLiteral("ﾖｼﾀﾞ　ﾊﾅｺ")),
        {mainOffice(QStringLiteral("〒854-0001"), QStringLiteral("長崎県諫早市永昌町４－４－４"),
                    QStringLiteral("0957-00-0031"), QStringLiteral("令和5年02月01日"))});
}

SiteBroker undecidedBroker()
{
    // The reading gives only the sound ﾀ for the undecided code, so the text keeps the bare code
    // point.
    return withOffices(corporation({undecided, 6, QStringLiteral("R06年08月01日からR11年07月31日まで"),
                                    QStringLiteral("H13年08月01日")},
                                   QStringLiteral("有限会社　島原地所"), QStringLiteral("ｼﾏﾊﾞﾗｼﾞｼﾖ"),
                                   undecidedF2A0 + QStringLiteral("川　修"), QStringLiteral("ﾀｶﾞﾜ　ｵｻﾑ")),
                       {mainOffice(QStringLiteral("〒855-0001"),
                                   QStringLiteral("長崎県島原市") + undecidedF2A0 + QStringLiteral("町５－５－５"),
                                   QStringLiteral("0957-00-0041"), QStringLiteral("平成13年08月01日"))});
}

SiteBroker twoCodesBroker()
{
    // The first character is made a QString because Qt's plain + joins text only when one side is
    // a string, and two QChars side by side are not.
    return withOffices(corporation({twoCodes, 3, QStringLiteral("R02年04月01日からR07年03月31日まで"),
                                    QStringLiteral("H22年04月01日")},
                                   QString(tsujiF74E) + tsukaF65C + QStringLiteral("建設株式会社"),
                                   QStringLiteral("ﾂｼﾞﾂｶｹﾝｾﾂ"), QStringLiteral("試験　一郎"),
                                   QStringLiteral("ｼｹﾝ　ｲﾁﾛｳ")),
                       {mainOffice(QStringLiteral("〒850-0005"), QStringLiteral("長崎県長崎市桜町６－６－６"),
                                   QStringLiteral("095-000-0051"), QStringLiteral("平成22年04月01日"))});
}

SiteBroker ordinaryOnDetailPagesBroker()
{
    SiteBroker b = withOffices(
        corporation({ordinaryOnDetailPages, 5, QStringLiteral("R03年01月15日からR08年01月14日まで"),
                     QStringLiteral("H15年01月15日")},
                    tsukaF5F4 + QStringLiteral("本地所株式会社"), QStringLiteral("ﾂｶﾓﾄｼﾞｼﾖ"),
                    tsukaF5F4 + QStringLiteral("本　誠"), QStringLiteral("ﾂｶﾓﾄ　ﾏｺﾄ")),
        {mainOffice(QStringLiteral("〒857-0006"),
                    QStringLiteral("長崎県佐世保市") + tsukaF65C + QStringLiteral("原町７－７－７"),
                    QStringLiteral("0956-00-0061"), QStringLiteral("平成15年01月15日"))});
    // The fields keep the private-use codes; only this flag tells the detail pages to differ, so
    // the result list still shows the codes.
    b.ordinaryKanjiOnDetailPages = true;
    return b;
}

} // namespace

// In ascending order of key. The six brokers have seven offices, all in this prefecture, so they
// fill seven rows.
QList<SiteBroker> brokers()
{
    return {tsukaBroker(),     tsujiBroker(),    yoshiBroker(),
            undecidedBroker(), twoCodesBroker(), ordinaryOnDetailPagesBroker()};
}

} // namespace SiteCasesGaiji
