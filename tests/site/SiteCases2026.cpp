/*
 * Builds a small set of brokers in one prefecture, with all fields written out by hand, and
 * derives two later states from such a list. Each broker comes from the shared builders in the
 * same order: corporation data, then offices, then the fields that differ from the defaults.
 * monthLater and licenceChanges take a list by value, pick brokers by key and return the changed
 * list, so the caller's own list stays as it was and can be compared with the result.
 */
#include "SiteCases2026.h"

#include "SiteCaseBuilders.h"
#include "SiteWords.h"

namespace SiteCases2026 {

namespace {

using namespace SiteCaseBuilders;

SiteBroker ampersandBroker()
{
    SiteBroker b = corporation(
        {ampersand, 17, QStringLiteral("R05年04月27日からR10年04月26日まで"), QStringLiteral("S40年04月26日")},
        QStringLiteral("試験建設&興業　株式会社"), QStringLiteral("ｼｹﾝｹﾝｾﾂｱﾝﾄﾞｺｳｷﾞｮｳ"), QStringLiteral("見本　一郎"),
        QStringLiteral("ﾐﾎﾝ　ｲﾁﾛｳ"));
    // The branch is made before the main office, but only the order given to withOffices counts,
    // where the main office comes first. Deputy and agents are set here because office() has no
    // parameters for them.
    SiteOffice branch = office(prefecture, ampersandBranch, false, QStringLiteral("〒812-0011"),
                               QStringLiteral("福岡県福岡市博多区博多駅前２－１－１"), QStringLiteral("092-000-0012"),
                               QStringLiteral("平成15年10月01日"));
    branch.deputy = QStringLiteral("見本　二郎");
    branch.licensedAgents = 2;
    SiteOffice main = office(prefecture, QStringLiteral("本店"), true, QStringLiteral("〒810-0001"),
                             QStringLiteral("福岡県福岡市中央区天神１丁目２番３号"), QStringLiteral("092-000-0011"),
                             QStringLiteral("昭和40年04月26日"));
    main.licensedAgents = 3;
    b = withOffices(b, {main, branch});
    // Replaces the builder's default capital of 10,000千円.
    b.capital = QStringLiteral("30,000千円");
    b.sideBusinesses = {QStringLiteral("建設業")};
    b.organisations = {QStringLiteral("（公社）福岡県宅地建物取引業協会")};
    return b;
}

// U+E000 and U+E757 are private-use characters without a standard glyph. They are given by code,
// since they could not be told apart in the source.
SiteBroker gaijiBroker()
{
    SiteBroker b = corporation(
        {gaiji, 3, QStringLiteral("R04年11月01日からR09年10月31日まで"), QStringLiteral("H24年11月01日")},
        QChar(0xE000) + QStringLiteral("田ホーム株式会社"), QStringLiteral("ﾖｼﾀﾞﾎｰﾑ"),
        QChar(0xE757) + QStringLiteral("野　健"), QStringLiteral("ﾂｼﾞﾉ　ｹﾝ"));
    b = withOffices(b,
                    {office(prefecture, QStringLiteral("本店"), true, QStringLiteral("〒802-0001"),
                            QStringLiteral("福岡県北九州市小倉北区浅野１－１－１"), QStringLiteral("093-000-0021"),
                            QStringLiteral("平成24年11月01日"))});
    return b;
}

// The angle brackets are plain text in the name, not markup, so a page has to escape them. The
// address holds a no-break space, U+00A0, given by code because it looks like an ordinary one.
SiteBroker angleBracketsBroker()
{
    SiteBroker b = corporation(
        {angleBrackets, 1, QStringLiteral("R06年02月01日からR11年01月31日まで"), QStringLiteral("R06年02月01日")},
        QStringLiteral("株式会社　<ミライ>住宅"), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼﾔ　ﾐﾗｲｼﾞﾕｳﾀｸ"), QStringLiteral("試験　花子"),
        QStringLiteral("ｼｹﾝ　ﾊﾅｺ"));
    b = withOffices(
        b,
        {office(prefecture, QStringLiteral("本店"), true, QStringLiteral("〒810-0001"),
                QStringLiteral("福岡県福岡市中央区天神３－３－３") + QChar(0xA0) + QStringLiteral("天神見本ビル５階"),
                QStringLiteral("092-000-0031"), QStringLiteral("令和6年02月01日"))});
    b.guarantee = QStringLiteral("（公社）不動産保証協会");
    return b;
}

// Both offices are in the same prefecture, so one licence has two offices there. The branch is a
// variable of its own because its deputy is set after office() has made it.
SiteBroker ministerBroker()
{
    SiteBroker b = corporation(
        {minister, 2, QStringLiteral("R03年08月20日からR08年08月19日まで"), QStringLiteral("H28年08月20日")},
        QStringLiteral("九州見本ハウジング株式会社"), QStringLiteral("ｷｭｳｼｭｳﾐﾎﾝﾊｳｼﾞﾝｸﾞ"), QStringLiteral("試験　三郎"),
        QStringLiteral("ｼｹﾝ　ｻﾌﾞﾛｳ"));
    SiteOffice branch = office(prefecture, QStringLiteral("久留米支店"), false, QStringLiteral("〒830-0001"),
                               QStringLiteral("福岡県久留米市小頭町１０－１"), QStringLiteral("0942-00-0042"),
                               QStringLiteral("平成30年04月01日"));
    branch.deputy = QStringLiteral("試験　四郎");
    b = withOffices(b,
                    {office(prefecture, QStringLiteral("本社"), true, QStringLiteral("〒810-0041"),
                            QStringLiteral("福岡県福岡市中央区大名２－２－２"), QStringLiteral("092-000-0041"),
                            QStringLiteral("平成28年08月20日")),
                     branch});
    b.capital = QStringLiteral("100,000千円");
    return b;
}

// An individual without capital, so the builder's values for a corporation are overwritten.
SiteBroker emptyAddressBroker()
{
    SiteBroker b = corporation(
        {emptyAddress, 5, QStringLiteral("R02年12月01日からR07年11月30日まで"), QStringLiteral("H14年12月01日")},
        QStringLiteral("見本不動産"), QStringLiteral("ﾐﾎﾝﾌﾄﾞｳｻﾝ"), QStringLiteral("見本　五郎"),
        QStringLiteral("ﾐﾎﾝ　ｺﾞﾛｳ"));
    b.kind = QStringLiteral("個人");
    b.capital.clear();
    b = withOffices(b,
                    {office(prefecture, QStringLiteral("本店"), true, QString(), QString(),
                            QStringLiteral("0942-00-0051"), QStringLiteral("平成14年12月01日"))});
    // Must follow withOffices, which has just copied the office's empty address here. The overview
    // then has an address while the office has none.
    b.mainAddress = QStringLiteral("福岡県久留米市見本町５－５");
    return b;
}

SiteBroker fullListsBroker()
{
    SiteBroker b = corporation(
        {fullLists, 8, QStringLiteral("R07年03月15日からR12年03月14日まで"), QStringLiteral("S61年03月15日")},
        QStringLiteral("有限会社　博多地所"), QStringLiteral("ﾊｶﾀｼﾞｼﾖ"), QStringLiteral("試験　六郎"),
        QStringLiteral("ｼｹﾝ　ﾛｸﾛｳ"));
    b = withOffices(b,
                    {office(prefecture, QStringLiteral("本店"), true, QStringLiteral("〒812-0026"),
                            QStringLiteral("福岡県福岡市博多区上川端町６－６"), QStringLiteral("092-000-0061"),
                            QStringLiteral("昭和61年03月15日"))});
    b.guarantee = QStringLiteral("（公社）不動産保証協会");
    b.capital = QStringLiteral("3,000千円");
    b.sideBusinesses = {QStringLiteral("建設業"), QStringLiteral("損害保険代理業"), QStringLiteral("賃貸住宅管理業")};
    // The second entry is also the broker's guarantee association, so the same name appears in
    // both fields.
    b.organisations = {QStringLiteral("（公社）全日本不動産協会"), QStringLiteral("（公社）不動産保証協会")};
    return b;
}

// Stands outside brokers() and joins only through monthLater. Its validity begins on the day of
// the first licence, R08年11月20日, which is also the day its office was established.
SiteBroker newLicenceBroker()
{
    SiteBroker b = corporation({MonthLater::newLicence, 1, QStringLiteral("R08年11月20日からR13年11月19日まで"),
                                QStringLiteral("R08年11月20日")},
                               QStringLiteral("株式会社　玄界灘ハウス"), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼﾔ　ｹﾞﾝｶｲﾅﾀﾞﾊｳｽ"),
                               QStringLiteral("見本　八重"), QStringLiteral("ﾐﾎﾝ　ﾔｴ"));
    b = withOffices(b,
                    {office(prefecture, QStringLiteral("本店"), true, QStringLiteral("〒811-3101"),
                            QStringLiteral("福岡県古賀市天神１－４－４"), QStringLiteral("092-000-0071"),
                            QStringLiteral("令和8年11月20日"))});
    return b;
}

} // namespace

QList<SiteBroker> brokers()
{
    return {ampersandBroker(), gaijiBroker(),        angleBracketsBroker(),
            ministerBroker(),  emptyAddressBroker(), fullListsBroker()};
}

// Leaves out one broker, changes one thing in each of three others, passes the rest on in their
// order and adds a new one at the end. An empty list stays empty.
QList<SiteBroker> monthLater(QList<SiteBroker> brokers)
{
    QList<SiteBroker> later;
    bool fukuoka = false;
    for (SiteBroker &b : brokers) {
        // Notes whether the list holds this set's first broker; a list without it gets no new
        // licence. Done before the skip below, so the answer does not depend on which broker is
        // gone.
        fukuoka = fukuoka || b.key == ampersand;
        if (b.key == MonthLater::gone)
            continue;
        if (b.key == MonthLater::newTradeName) {
            b.tradeName = QStringLiteral("株式会社　博多リアルティ");
            b.tradeReading = QStringLiteral("ﾊｶﾀﾘｱﾙﾃｲ");
        } else if (b.key == MonthLater::newRepresentative) {
            b.representative = QStringLiteral("試験　七海");
            b.representativeReading = QStringLiteral("ｼｹﾝ　ﾅﾅﾐ");
        } else if (b.key == MonthLater::newPhone) {
            b.offices.first().phone = QStringLiteral("092-000-0019");
            // The broker's own telephone is a copy of the main office's, so both have to change or
            // the overview and office pages would differ.
            b.phone = b.offices.first().phone;
        }
        // Comes last because b is empty after the move. The move only takes from this function's
        // own list.
        later.append(std::move(b));
    }
    if (fukuoka)
        later.append(newLicenceBroker());
    return later;
}

// Changes three brokers in place; their number and order stay the same.
QList<SiteBroker> licenceChanges(QList<SiteBroker> brokers)
{
    using namespace LicenceChanges;
    for (SiteBroker &b : brokers) {
        // The key, authority, number and licence text all depend on each other, so they change
        // together. The renewal count starts again at 1 with a new validity. As b.key is already
        // the new one afterwards, the else branches keep it from being tested again.
        if (b.key == movedFrom) {
            b.key = movedTo;
            b.authorityCode = movedTo.left(2);
            b.authority = authorityName(b.authorityCode);
            b.number = movedTo.mid(2).toInt();
            b.licenceNumber = licenceNumberText(1, b.number);
            b.validity = QStringLiteral("R08年12月01日からR13年11月30日まで");
        } else if (b.key == renewed) {
            // Continues the ampersand broker's dates: its renewal 17 ends on R10年04月26日, and 18
            // begins the day after. The number itself stays, so the key does too.
            b.licenceNumber = licenceNumberText(18, b.number);
            b.validity = QStringLiteral("R10年04月27日からR15年04月26日まで");
        } else if (b.key == newRepresentative) {
            b.representative = QStringLiteral("試験　七郎");
            b.representativeReading = QStringLiteral("ｼｹﾝ　ｼﾁﾛｳ");
        }
    }
    return brokers;
}

} // namespace SiteCases2026
