/*
 * Makes brokers from fixed word lists and a seed, using remainders in place of random numbers.
 * generateBrokers() goes through the prefectures, and brokersIn() gives each broker a seed from
 * which plainBroker() derives names, licence and dates, and office() the places. The counters in
 * numbersUsed are handed along through the prefectures and the chains, so that brokers of one
 * authority draw different numbers wherever they are made. Changing a word list, a multiplier or
 * the order of generation therefore changes the resulting data.
 */
#include "SiteGenerator.h"

#include "SiteCases.h"
#include "SiteCases2026.h"
#include "SiteCasesGaiji.h"
#include "SiteChains.h"
#include "SiteWords.h"

#include <QLocale>

namespace SiteGenerator {

namespace {

// The postal and area parts are text because their leading zeros count; the postal part is the
// three digits before the hyphen.
struct City
{
    const char16_t *name;
    const char *postal;
    const char *area;
};

// The list of cities must not be empty, as cityOf() takes a remainder by its size.
struct PrefectureCities
{
    const char *code;
    QList<City> cities;
};

const QList<PrefectureCities> &cityTable()
{
    static const QList<PrefectureCities> table{
        {"01", {{u"札幌市中央区", "060", "011"}, {u"旭川市", "070", "0166"}, {u"函館市", "040", "0138"}}},
        {"02", {{u"青森市", "030", "017"}}},
        {"11", {{u"さいたま市浦和区", "330", "048"}, {u"川越市", "350", "049"}}},
        {"13",
         {{u"千代田区", "100", "03"}, {u"新宿区", "160", "03"}, {u"港区", "105", "03"}, {u"世田谷区", "154", "03"}}},
        {"14", {{u"横浜市西区", "220", "045"}, {u"川崎市川崎区", "210", "044"}, {u"藤沢市", "251", "0466"}}},
        {"19", {{u"甲府市", "400", "055"}, {u"富士吉田市", "403", "0555"}}},
        {"20", {{u"長野市", "380", "026"}, {u"松本市", "390", "0263"}}},
        {"21", {{u"岐阜市", "500", "058"}}},
        // In the order of SiteChains' office names.
        {"22",
         {{u"静岡市葵区", "420", "054"},
          {u"浜松市中区", "430", "053"},
          {u"沼津市", "410", "055"},
          {u"富士市", "417", "0545"},
          {u"磐田市", "438", "0538"},
          {u"藤枝市", "426", "054"},
          {u"焼津市", "425", "054"},
          {u"三島市", "411", "055"}}},
        {"23", {{u"名古屋市中区", "460", "052"}, {u"豊田市", "471", "0565"}, {u"岡崎市", "444", "0564"}}},
        {"27", {{u"大阪市北区", "530", "06"}, {u"堺市堺区", "590", "072"}, {u"豊中市", "560", "06"}}},
        {"28", {{u"神戸市中央区", "650", "078"}}},
        {"40", {{u"福岡市中央区", "810", "092"}, {u"北九州市小倉北区", "802", "093"}, {u"久留米市", "830", "0942"}}},
        {"46", {{u"鹿児島市", "890", "099"}}},
        {"47", {{u"那覇市", "900", "098"}, {u"浦添市", "901", "098"}, {u"沖縄市", "904", "098"}}},
    };
    return table;
}

// The seed must not be negative, or the remainder would be an index below zero.
City cityOf(const QString &prefectureCode, int seed)
{
    for (const PrefectureCities &entry : cityTable()) {
        if (prefectureCode == QLatin1String(entry.code))
            return entry.cities.at(seed % entry.cities.size());
    }
    // For prefectures without an entry, such as "12", which neighbourOf() gives for "11".
    return {u"中央市", "999", "0120"};
}

const char16_t *const towns[] = {u"本町", u"栄町", u"緑町", u"旭町",   u"寿町",
                                 u"幸町", u"中央", u"駅前", u"桜木町", u"錦"};
const char16_t *const buildings[] = {u"第一ビル", u"駅前ビル", u"中央ビル", u"グランドタワー"};

// Kanji, reading.
const char16_t *const cores[][2] = {
    {u"桜", u"サクラ"},     {u"富士", u"フジ"},     {u"青空", u"アオゾラ"},     {u"大和", u"ヤマト"},
    {u"朝日", u"アサヒ"},   {u"緑", u"ミドリ"},     {u"光", u"ヒカリ"},         {u"港", u"ミナト"},
    {u"北斗", u"ホクト"},   {u"若葉", u"ワカバ"},   {u"白樺", u"シラカバ"},     {u"海風", u"ウミカゼ"},
    {u"日の出", u"ヒノデ"}, {u"松風", u"マツカゼ"}, {u"東邦", u"トウホウ"},     {u"ミライ", u"ミライ"},
    {u"千歳", u"チトセ"},   {u"双葉", u"フタバ"},   {u"明星", u"ミョウジョウ"}, {u"昭和", u"ショウワ"}};
// plainBroker() reduces its index by 8, the length of this list, so a ninth suffix would not be
// picked until that number changes too. The same holds for the 20 cores.
const char16_t *const suffixes[][2] = {
    {u"不動産", u"フドウサン"},     {u"地所", u"ジショ"},   {u"住宅", u"ジュウタク"}, {u"ハウジング", u"ハウジング"},
    {u"エステート", u"エステート"}, {u"建物", u"タテモノ"}, {u"ホーム", u"ホーム"},   {u"興産", u"コウサン"}};
const char16_t *const families[][2] = {
    {u"佐藤", u"サトウ"},   {u"鈴木", u"スズキ"},   {u"高橋", u"タカハシ"}, {u"田中", u"タナカ"},
    {u"伊藤", u"イトウ"},   {u"渡辺", u"ワタナベ"}, {u"山本", u"ヤマモト"}, {u"中村", u"ナカムラ"},
    {u"小林", u"コバヤシ"}, {u"加藤", u"カトウ"},   {u"吉田", u"ヨシダ"},   {u"山田", u"ヤマダ"},
    {u"佐々木", u"ササキ"}, {u"松本", u"マツモト"}, {u"井上", u"イノウエ"}, {u"木村", u"キムラ"}};
const char16_t *const givens[][2] = {{u"太郎", u"タロウ"}, {u"花子", u"ハナコ"},   {u"一郎", u"イチロウ"},
                                     {u"美咲", u"ミサキ"}, {u"健", u"ケン"},       {u"直樹", u"ナオキ"},
                                     {u"由美", u"ユミ"},   {u"翔", u"ショウ"},     {u"誠", u"マコト"},
                                     {u"陽子", u"ヨウコ"}, {u"大輔", u"ダイスケ"}, {u"恵", u"メグミ"}};
const char16_t *const sideBusinessWords[] = {u"建設業", u"損害保険代理業", u"賃貸住宅管理業", u"マンション管理業",
                                             u"建築設計業"};
const char16_t *const organisationWords[] = {u"（公社）全国宅地建物取引業協会連合会", u"（公社）全日本不動産協会",
                                             u"（一社）不動産流通経営協会", u"（一社）全国住宅産業協会"};
const char16_t *const guarantees[] = {u"（公社）全国宅地建物取引業保証協会", u"（公社）不動産保証協会"};

// N comes from the array itself, so the index wraps at the list's real length and callers can pass
// a seed of any size.
template <size_t N>
QString pick(const char16_t *const (&words)[N], int index)
{
    return QString::fromUtf16(words[size_t(index) % N]);
}

// Column 0 is the kanji, column 1 the reading; calls with the same index give a matching pair.
template <size_t N>
QString pick(const char16_t *const (&words)[N][2], int index, int column)
{
    return QString::fromUtf16(words[size_t(index) % N][column]);
}

QString digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Area "03" leaves four local digits, "0466" two. With seed 5 they give "03-0185-9595" and
// "0466-85-9595".
QString phoneNumber(const QString &area, int seed)
{
    // Ten digits in all, as Japanese landline numbers have.
    const int localWidth = 10 - int(area.size()) - 4;
    int localRange = 1;
    for (int i = 0; i < localWidth; ++i)
        localRange *= 10;
    // The seed may not exceed 271181, or seed * 7919 overflows int. Prefecture 47 starts at 47 *
    // 1009 = 47423.
    return area + QLatin1Char('-') + digits(seed * 37 % localRange, localWidth) + QLatin1Char('-')
        + digits(seed * 7919 % 10000, 4);
}

// Block, building and lot numbers in one of the ways the site's data writes them.
QString streetNumber(int seed)
{
    // Seed 6 gives 7, 19 and 13 and, as 6 % 4 is 2, the plain "7-19-13".
    const QString a = QString::number(seed % 9 + 1);
    const QString b = QString::number(seed * 3 % 20 + 1);
    const QString c = QString::number(seed * 7 % 30 + 1);
    switch (seed % 4) {
    case 0:
        return fullWidth(a) + QStringLiteral("丁目") + fullWidth(b) + QStringLiteral("番") + fullWidth(c)
            + QStringLiteral("号");
    case 1:
        return fullWidth(a + QLatin1Char('-') + b + QLatin1Char('-') + c);
    case 2:
        return a + QLatin1Char('-') + b + QLatin1Char('-') + c;
    default:
        return fullWidth(a) + QChar(0x2015) + fullWidth(b) + QChar(0x2015) + fullWidth(c);
    }
}

} // namespace

// Seed 13117, the first broker of "13", picks city 13117 % 4 = 1, and 13117 * 131 ends in 8327, so
// the postal code is "〒160-8327".
Address addressIn(const QString &prefectureCode, int seed)
{
    const City city = cityOf(prefectureCode, seed);
    Address result;
    result.postalCode = QStringLiteral("〒%1-%2").arg(QLatin1String(city.postal), digits(seed * 131 % 10000, 4));
    result.address = prefectureName(prefectureCode) + QString::fromUtf16(city.name) + pick(towns, seed / 3)
        + streetNumber(seed);
    // Every third seed adds a building and floor after an ideographic space. Such seeds leave 0, 3
    // or 6 by nine, so the floor is 2, 5 or 8.
    if (seed % 3 == 0)
        result.address += QChar(0x3000) + pick(buildings, seed / 5) + fullWidth(QString::number(seed % 9 + 2))
            + QStringLiteral("階");
    result.phone = phoneNumber(QLatin1String(city.area), seed + 1);
    return result;
}

// The result always differs from the argument, which is why "11" has its own fallback. brokersIn()
// needs this to keep a broker to one office in its prefecture.
QString neighbourOf(const QString &prefectureCode)
{
    static const QHash<QString, QString> neighbours{
        {QStringLiteral("01"), QStringLiteral("02")}, {QStringLiteral("13"), QStringLiteral("11")},
        {QStringLiteral("14"), QStringLiteral("11")}, {QStringLiteral("23"), QStringLiteral("21")},
        {QStringLiteral("27"), QStringLiteral("28")}, {QStringLiteral("47"), QStringLiteral("46")}};
    return neighbours.value(prefectureCode,
                            prefectureCode == QLatin1String("11") ? QStringLiteral("12") : QStringLiteral("11"));
}

SiteOffice office(const QString &name, bool main, const QString &prefectureCode, int seed)
{
    const Address where = addressIn(prefectureCode, seed);
    SiteOffice result;
    result.name = name;
    result.kind = main ? QStringLiteral("主たる事務所") : QStringLiteral("従たる事務所");
    result.prefectureCode = prefectureCode;
    // Days stop at 28, so the date exists in every month.
    result.established = eraDate(1995 + seed % 28, seed % 12 + 1, seed * 7 % 28 + 1);
    result.postalCode = where.postalCode;
    result.address = where.address;
    result.phone = where.phone;
    return result;
}

// Leaves the offices, main address and phone empty; the caller fills them in.
SiteBroker plainBroker(const QString &authorityCode, int number, int seed)
{
    SiteBroker broker;
    broker.authorityCode = authorityCode;
    broker.authority = authorityName(authorityCode);
    broker.number = number;
    broker.key = licenceKey(authorityCode, number);
    const int renewal = seed % 9 + 1;
    broker.licenceNumber = licenceNumberText(renewal, number);
    const int from = 2019 + seed % 5;
    broker.validity = eraDate(from, seed % 12 + 1, 1) + QStringLiteral("から") + eraDate(from + 5, seed % 12 + 1, 1)
        + QStringLiteral("まで");
    // One five-year term back for each renewal: seed 13117 has renewal 5 and a term from 2021, so
    // the first licence is from 2021 - 20 = 2001.
    broker.firstLicence = eraDate(from - 5 * (renewal - 1), seed % 12 + 1, 1);

    // The steps 3 and 5 share no factor with the 16 family and 12 given names, so seeds in a row
    // reach all of them, and a full name recurs after 48.
    const QString family = pick(families, seed * 3, 0);
    const QString familyReading = pick(families, seed * 3, 1);
    broker.representative = family + QChar(0x3000) + pick(givens, seed * 5, 0);
    broker.representativeReading = familyReading + QChar(0x3000) + pick(givens, seed * 5, 1);

    const bool individual = seed % 6 == 5;
    const int core = seed % 20;
    // Adding seed / 20 shifts the suffix with each round of cores, so 160 seeds in a row give 160
    // different pairs; seed % 8 alone would repeat after 40.
    const int suffix = (seed / 20 + seed) % 8;
    if (individual) {
        broker.kind = QStringLiteral("個人");
        // An individual trades under the representative's family name and has no capital.
        broker.tradeName = family + pick(suffixes, suffix, 0);
        broker.tradeReading = familyReading + pick(suffixes, suffix, 1);
    } else {
        broker.kind = QStringLiteral("法人");
        // A remainder of 3 by four means an odd seed, so 有限会社 always follows the name, while 株式会社
        // can stand on either side. The reading leaves out the company form.
        const QString company = seed % 4 == 3 ? QStringLiteral("有限会社") : QStringLiteral("株式会社");
        const QString name = pick(cores, core, 0) + pick(suffixes, suffix, 0);
        broker.tradeName = seed % 2 == 0 ? company + name : name + company;
        broker.tradeReading = pick(cores, core, 1) + pick(suffixes, suffix, 1);
        // The English locale groups with commas whatever the system's settings, as in "5,000千円".
        broker.capital = QLocale(QLocale::English).toString((seed % 20 + 1) * 1000) + QStringLiteral("千円");
    }
    broker.guarantee = pick(guarantees, seed / 2);
    // At most three entries in a row from a list of five, so none repeats; the organisations below
    // take at most three of four.
    for (int i = 0; i < seed % 4; ++i)
        broker.sideBusinesses.append(pick(sideBusinessWords, seed + i));
    for (int i = 0; i < (seed / 4) % 4; ++i)
        broker.organisations.append(pick(organisationWords, seed + i));
    return broker;
}

// A step through the six-digit numbers that is prime to their count, so
// numbers neither repeat nor follow the generation order.
int nextNumber(const QString &authorityCode, QHash<QString, int> &numbersUsed)
{
    // operator[] starts an unknown authority at 0, and the counter moves on with each call.
    const int n = numbersUsed[authorityCode]++;
    // Stays within 100000 to 999999. For "13" the first two numbers are 561477 and 947570. The
    // 64-bit products keep large counts from overflowing.
    return 100000 + int((qint64(authorityCode.toInt()) * 104729 + qint64(n) * 386093) % 900000);
}

QList<SiteBroker> brokersIn(const QString &prefectureCode, int count, QHash<QString, int> &numbersUsed)
{
    QList<SiteBroker> brokers;
    // Prefectures lie 1009 seeds apart, so up to that many brokers each have seeds of their own.
    const int prefectureSeed = prefectureCode.toInt() * 1009;
    for (int i = 0; i < count; ++i) {
        const int seed = prefectureSeed + i;
        // Every fifth broker has a branch in the next prefecture, and so holds its
        // licence from the minister; in one of two such brokers the hit's office is
        // the branch, listed second on the office page.
        const bool twoPrefectures = i % 5 == 4;
        QString authorityCode = prefectureCode;
        // In Hokkaido two of three remaining brokers belong to a bureau, 51 to 64: i = 1 gives
        // "52", i = 3 stays "01". The offices keep prefecture "01" either way.
        if (twoPrefectures)
            authorityCode = QStringLiteral("00");
        else if (prefectureCode == QLatin1String("01") && i % 3 != 0)
            authorityCode = QString::number(51 + i % 14);
        SiteBroker broker = plainBroker(authorityCode, nextNumber(authorityCode, numbersUsed), seed);
        const QString neighbour = neighbourOf(prefectureCode);
        if (twoPrefectures && i % 10 == 9) {
            broker.offices.append(office(QStringLiteral("本店"), true, neighbour, seed));
            broker.offices.append(
                office(prefectureShortName(prefectureCode) + QStringLiteral("支店"), false, prefectureCode, seed + 1));
        } else {
            broker.offices.append(
                office(i % 2 ? QStringLiteral("本社") : QStringLiteral("本店"), true, prefectureCode, seed));
            // The extra offices all go to the neighbour, so the prefecture still gets one hit per
            // broker. Asking for "11" along with "13" would add the branches of 13 to the hits of
            // 11.
            if (twoPrefectures)
                broker.offices.append(
                    office(prefectureShortName(neighbour) + QStringLiteral("営業所"), false, neighbour, seed + 1));
            if (twoPrefectures && i % 20 == 4)
                broker.offices.append(office(QStringLiteral("駅前営業所"), false, neighbour, seed + 2));
        }
        // Covers the address without a postal code, at i = 3, 10, 17 and so on.
        if (i % 7 == 3)
            broker.offices.first().postalCode.clear();
        // Must follow the offices, as both values come from the first one, which is the main
        // office in either branch.
        broker.mainAddress = broker.offices.first().address;
        broker.phone = broker.offices.first().phone;
        brokers.append(broker);
    }
    return brokers;
}

} // namespace SiteGenerator

QList<SiteBroker> generateBrokers(const SiteDataOptions &options)
{
    QList<SiteBroker> brokers;
    QHash<QString, int> numbersUsed;
    // QMap runs in key order, and the minister's "00" counter spans prefectures. By default "01"
    // uses its first number, so the first such broker of "13" gets 486093; a larger count for "01"
    // can shift it.
    for (auto it = options.brokersByPrefecture.cbegin(); it != options.brokersByPrefecture.cend(); ++it)
        brokers += SiteGenerator::brokersIn(it.key(), it.value(), numbersUsed);
    // After the plain prefectures, so that their licence numbers stay as they are.
    if (options.chainPrefectureHits > 0)
        brokers += SiteChains::brokers(options.chainPrefectureHits, numbersUsed);
    if (options.specialCases) {
        brokers += SiteCases::brokers();
        brokers += SiteCases2026::brokers();
        brokers += SiteCasesGaiji::brokers();
    }
    return brokers;
}
