#include "SiteChains.h"

#include "SiteGenerator.h"
#include "SiteWords.h"

#include <algorithm>
#include <cmath>

namespace SiteChains {

namespace {

constexpr int PageSize = 50;

// The thousand brokers by licence. The minister's have an office elsewhere:
// their main office, or with a single office here, all but that one.
struct Mix
{
    int one;
    int few;
    int chain;

    int brokers() const { return one + few + chain; }
    // Few brokers have 3.5 offices on average, chains 25.
    double hits() const { return one + few * 3.5 + chain * 25.0; }
};
constexpr Mix MinisterMix{20, 20, 4};
constexpr Mix GovernorMix{OnePerMille - MinisterMix.one, FewPerMille - MinisterMix.few,
                          ChainPerMille - MinisterMix.chain};

// The cities of the prefecture in SiteGenerator's address table, in its order,
// so that a branch named after a city lies in it.
const char16_t *const places[] = {u"静岡", u"浜松", u"沼津", u"富士", u"磐田", u"藤枝", u"焼津", u"三島"};
constexpr int Places = 8;
const char16_t *const branchKinds[] = {u"支店", u"営業所", u"駅前店", u"中央店", u"北口店"};
constexpr int BranchNames = Places * 5;

// Seeds stay small: the address helpers multiply them in int.
constexpr int SeedRange = 30000;

struct Plan
{
    bool minister = false;
    int offices = 1; // in the prefecture
};

// Brokers in the order of the list: the minister's first, as the site sorts
// by authority. Sizes walk through each mix by the golden ratio, so even a
// short list comes close to its shares.
QList<Plan> plan(int hits)
{
    QList<Plan> plans;
    const int ministerHits = int(std::lround(hits * MinisterMix.hits() / (MinisterMix.hits() + GovernorMix.hits())));
    int row = 1; // the row the next broker starts on
    int fews = 0;
    int chains = 0;
    const auto chainSize = [&] { return 10 + (chains++ * 13) % 31; };
    for (const bool minister : {true, false}) {
        const Mix mix = minister ? MinisterMix : GovernorMix;
        const int lastRow = minister ? ministerHits : hits;
        for (int i = 0; row <= lastRow; ++i) {
            const double u = std::fmod(i * 0.6180339887498949, 1.0) * mix.brokers();
            bool chain = false;
            int offices = 1;
            if (u >= mix.one + mix.few) {
                offices = chainSize();
                chain = true;
            } else if (u >= mix.one) {
                offices = 2 + (fews++ * 3) % 4;
            }
            // A chain covers rows 50 and 51, so its hits are read across the
            // first page boundary. One that would end on row 50 ends a row
            // earlier or later.
            const int last = row + offices - 1;
            if (hits > PageSize && row <= PageSize && last >= PageSize && !(chain && last > PageSize)) {
                if (chain)
                    offices += offices < 40 ? 1 : -1;
                else
                    offices = std::max(chainSize(), PageSize + 2 - row);
            }
            offices = std::min(offices, hits - row + 1);
            plans.append({minister, offices});
            row += offices;
        }
    }
    return plans;
}

QString branchName(int broker, int branch)
{
    const int slot = branch < BranchNames ? (branch + broker) % BranchNames : branch;
    QString name = QString::fromUtf16(places[slot % Places]) + QString::fromUtf16(branchKinds[slot / Places % 5]);
    if (branch >= BranchNames)
        name += fullWidth(QString::number(branch / BranchNames + 1));
    return name;
}

// An office in the prefecture in the city its name gives.
SiteOffice branch(int broker, int branch)
{
    const int slot = branch < BranchNames ? (branch + broker) % BranchNames : branch;
    const int seed = Places * ((broker * 43 + branch) % SeedRange) + slot % Places;
    return SiteGenerator::office(branchName(broker, branch), false, prefecture, seed);
}

// "山梨営業所", "山梨第２営業所", …
QString awayName(const QString &prefectureCode, int branch)
{
    const QString number = branch > 1 ? QStringLiteral("第") + fullWidth(QString::number(branch)) : QString();
    return prefectureShortName(prefectureCode) + number + QStringLiteral("営業所");
}

SiteBroker broker(const Plan &plan, int index, const QString &authorityCode, int number)
{
    const int seed = prefecture.toInt() * 1009 + index % SeedRange;
    SiteBroker result = SiteGenerator::plainBroker(authorityCode, number, seed);
    // A chain is a company.
    if (plan.offices >= 10 && result.kind == QLatin1String("個人"))
        result = SiteGenerator::plainBroker(authorityCode, number, seed + 1);

    const QString away = elsewhere.at(index % elsewhere.size());
    const QString mainName = index % 2 ? QStringLiteral("本社") : QStringLiteral("本店");
    int awayOffices = 0;
    const auto addAway = [&] {
        const bool main = awayOffices == 0;
        result.offices.append(SiteGenerator::office(main ? mainName : awayName(away, awayOffices), main, away,
                                                    (index * 7 + awayOffices) % SeedRange));
        ++awayOffices;
    };
    if (plan.minister)
        addAway();
    else
        result.offices.append(SiteGenerator::office(mainName, true, prefecture,
                                                    Places * ((index * 43 + 42) % SeedRange) + index % Places));
    const int branches = plan.minister ? plan.offices : plan.offices - 1;
    for (int b = 0; b < branches; ++b) {
        result.offices.append(branch(index, b));
        // Offices elsewhere stand between those here on the office page, so
        // that a hit's office is known by its name, not by its place among
        // the broker's rows.
        if (plan.minister && b % 6 == 5)
            addAway();
    }
    result.mainAddress = result.offices.first().address;
    result.phone = result.offices.first().phone;
    return result;
}

} // namespace

Size sizeOf(int officesInPrefecture)
{
    if (officesInPrefecture == 1)
        return Size::One;
    if (officesInPrefecture >= 2 && officesInPrefecture <= 5)
        return Size::Few;
    if (officesInPrefecture >= 10 && officesInPrefecture <= 40)
        return Size::Chain;
    return Size::Other;
}

QList<SiteBroker> brokers(int hits, QHash<QString, int> &numbersUsed)
{
    const QList<Plan> plans = plan(hits);
    QList<SiteBroker> result;
    result.reserve(plans.size());
    for (const bool minister : {true, false}) {
        const QString authorityCode = minister ? QStringLiteral("00") : prefecture;
        // Ascending numbers in the planned order keep that order in the list.
        QList<int> numbers;
        for (const Plan &p : plans) {
            if (p.minister == minister)
                numbers.append(SiteGenerator::nextNumber(authorityCode, numbersUsed));
        }
        std::sort(numbers.begin(), numbers.end());
        int next = 0;
        for (int i = 0; i < plans.size(); ++i) {
            if (plans.at(i).minister == minister)
                result.append(broker(plans.at(i), i, authorityCode, numbers.at(next++)));
        }
    }
    return result;
}

} // namespace SiteChains
