/*
 * Edits a list of brokers taken by value and returns it, so the caller's own list stays as it was.
 * One function appends a new licence; the other counts each broker's rows in a prefecture,
 * shuffles those brokers, changes them until the wanted number of rows is used up, and reports
 * which ones changed. All random choices come from one seeded state, so the order of the draws is
 * part of the result.
 */
#include "SiteChanges.h"

#include "SiteGenerator.h"
#include "SiteWords.h"

#include <QtMath>

#include <algorithm>

namespace SiteChanges {

namespace {

// splitmix64: the same numbers from a seed on every machine and library.
quint64 nextRandom(quint64 &state)
{
    // The state moves on with each call, and the unsigned arithmetic is meant to wrap at 64 bits.
    quint64 z = (state += Q_UINT64_C(0x9E3779B97F4A7C15));
    z = (z ^ (z >> 30)) * Q_UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * Q_UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
}

// Names the generator never gives, so a new one always differs. Kanji, reading.
const char16_t *const newFamilies[][2] = {{u"石川", u"イシカワ"}, {u"岡田", u"オカダ"}, {u"前田", u"マエダ"},
                                          {u"藤田", u"フジタ"},   {u"小川", u"オガワ"}, {u"村上", u"ムラカミ"}};
const char16_t *const newGivens[][2] = {
    {u"拓也", u"タクヤ"}, {u"彩", u"アヤ"}, {u"修", u"オサム"}, {u"千尋", u"チヒロ"}, {u"隼人", u"ハヤト"}};

// "株式会社桜不動産" → "株式会社新桜不動産": 新 before the name, after a
// leading company kind.
void rename(SiteBroker &broker)
{
    // Where 新 goes: 0 without a leading company kind, 4 after "株式会社", 5 if a full-width space
    // follows it. A name that is only the kind is fine too, as mid() past the end gives an empty
    // string.
    qsizetype at = 0;
    for (const QString &kind : {QStringLiteral("株式会社"), QStringLiteral("有限会社")}) {
        if (broker.tradeName.startsWith(kind))
            at = kind.size();
    }
    if (broker.tradeName.mid(at, 1) == QString(QChar(0x3000)))
        ++at;
    broker.tradeName.insert(at, QStringLiteral("新"));
    broker.tradeReading.prepend(QStringLiteral("シン"));
}

void newRepresentative(SiteBroker &broker, quint64 draw)
{
    // The draw is read as two digits, giving 6 × 5 = 30 names. Draw 20: 20 % 6 = 2 is 前田, and 20 /
    // 6 % 5 = 3 is 千尋.
    const auto &family = newFamilies[draw % std::size(newFamilies)];
    const auto &given = newGivens[draw / std::size(newFamilies) % std::size(newGivens)];
    broker.representative = QString::fromUtf16(family[0]) + QChar(0x3000) + QString::fromUtf16(given[0]);
    broker.representativeReading = QString::fromUtf16(family[1]) + QChar(0x3000) + QString::fromUtf16(given[1]);
}

} // namespace

QList<SiteBroker> withLicenceGained(QList<SiteBroker> brokers)
{
    const QString aichi = QStringLiteral("23");
    // mid(2) drops the prefecture code, leaving number 1. The generated broker only supplies the
    // remaining fields; those the case relies on are overwritten below.
    SiteBroker broker = SiteGenerator::plainBroker(aichi, gainedLicence.mid(2).toInt(), 23001);
    broker.licenceNumber = licenceNumberText(1, broker.number);
    broker.validity = eraDate(2026, 11, 1) + QStringLiteral("から") + eraDate(2031, 10, 31) + QStringLiteral("まで");
    broker.firstLicence = eraDate(2026, 11, 1);
    broker.kind = QStringLiteral("法人");
    broker.tradeName = QStringLiteral("株式会社名古屋新栄ホーム");
    broker.tradeReading = QStringLiteral("ナゴヤシンサカエホーム");
    // The generated broker may come without capital, but it has just been made a corporation.
    if (broker.capital.isEmpty())
        broker.capital = QStringLiteral("5,000千円");
    broker.offices.append(SiteGenerator::office(QStringLiteral("本店"), true, aichi, 23001));
    broker.mainAddress = broker.offices.first().address;
    broker.phone = broker.offices.first().phone;
    brokers.append(broker);
    return brokers;
}

ShareChanged withShareChanged(QList<SiteBroker> brokers, const QString &prefectureCode, double share, quint64 seed)
{
    QList<int> listed; // indexes into brokers
    QHash<int, int> rows;
    int hits = 0;
    for (int i = 0; i < brokers.size(); ++i) {
        const auto &offices = brokers.at(i).offices;
        const int here = int(std::count_if(offices.cbegin(), offices.cend(), [&](const SiteOffice &office) {
            return office.prefectureCode == prefectureCode;
        }));
        if (here > 0) {
            listed.append(i);
            rows.insert(i, here);
            hits += here;
        }
    }
    quint64 state = seed;
    // A Fisher-Yates shuffle written out, since std::shuffle may order the same seed differently
    // from one library to another.
    for (qsizetype i = listed.size() - 1; i > 0; --i)
        std::swap(listed[i], listed[qsizetype(nextRandom(state) % quint64(i + 1))]);

    // 121 hits at 0.01 give 1.21, so one row. The clamp keeps odd shares within the list.
    int left = std::clamp(qRound(share * hits), 0, hits);
    QList<int> changed;
    for (const int index : std::as_const(listed)) {
        if (left == 0)
            break;
        // With 2 rows left, a broker of 3 is skipped and two later ones of 1 still fit. Skipping
        // takes no draw.
        if (rows.value(index) > left)
            continue;
        // The lowest bit picks the field and is then divided away. Passed on whole, the draw would
        // be odd each time and reach only half of the families.
        const quint64 draw = nextRandom(state);
        if (draw % 2 == 0)
            rename(brokers[index]);
        else
            newRepresentative(brokers[index], draw / 2);
        left -= rows.value(index);
        changed.append(index);
    }
    // Picked in shuffled order, so sorted back into the order of the brokers.
    std::sort(changed.begin(), changed.end());
    ShareChanged result;
    for (const int index : std::as_const(changed)) {
        result.keys.append(brokers.at(index).key);
        result.hits += rows.value(index);
    }
    // Moved last, because the keys above are read from this list.
    result.brokers = std::move(brokers);
    return result;
}

} // namespace SiteChanges
