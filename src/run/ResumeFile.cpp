/*
 * Keeps the place of an interrupted run as a JSON object and reads it back strictly. save() turns
 * a ResumePlace into JSON through the toJson() helpers; load() goes the other way through
 * placeFrom(), whose Reader notes a failure and reads on, so the outcome is judged once at the
 * end. A place comes back whole or not at all: content that fails goes to setAside(), which
 * renames the file. When the file cannot be deleted, remove() overwrites it with CompletedMark,
 * which load() takes as no place.
 */
#include "run/ResumeFile.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <limits>

namespace {

// Files of another version are set aside, never read as this one.
constexpr int Version = 2;

// What stands in the file of a completed run that could not be removed.
const QByteArray CompletedMark = QByteArrayLiteral("{\"version\": 2, \"completed\": true}\n");

// One character per area, in order: three areas with the first and last ticked give "101".
QString tickText(const QVector<bool> &ticked)
{
    QString text;
    for (bool tick : ticked)
        text += tick ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// The reverse of tickText(): one entry per character, and whatever is not '1' reads as unticked.
QVector<bool> ticks(const QString &text)
{
    QVector<bool> ticked;
    for (QChar c : text)
        ticked << (c == QLatin1Char('1'));
    return ticked;
}

// conditionsFrom() requires these same keys with these same types. A key renamed here alone would
// make load() set the file aside.
QJsonObject toJson(const SearchConditions &c)
{
    return {
        {QStringLiteral("name"), c.name},
        {QStringLiteral("kana"), c.kana},
        {QStringLiteral("licenseIndex"), c.licenseIndex},
        {QStringLiteral("licenseItemText"), c.licenseItemText},
        {QStringLiteral("numberFrom"), c.numberFrom},
        {QStringLiteral("numberTo"), c.numberTo},
        {QStringLiteral("sortIndex"), c.sortIndex},
        {QStringLiteral("areas"), tickText(c.areaTicked)},
        {QStringLiteral("countTicked"), c.countTicked},
        {QStringLiteral("countText"), c.countText},
    };
}

QJsonObject toJson(const OutputChoices &c)
{
    QJsonObject json = {
        {QStringLiteral("refresh"), c.refresh},
        {QStringLiteral("previousPath"), c.previousPath},
        {QStringLiteral("fetchAll"), c.fetchAll},
        {QStringLiteral("gaijiToCharacters"), c.gaijiToCharacters},
    };
    // A place kept by an earlier release lacks it, and reads as without.
    json.insert(QStringLiteral("extraColumns"), c.extraColumns);
    // choicesFrom() reads this one as optional too, so a file without it loads as false.
    json.insert(QStringLiteral("workbook"), c.workbook);
    return json;
}

// No hit is written as an explicit null, since Reader::hit() accepts null but fails on a missing
// key.
QJsonValue toJson(const std::optional<DoneHit> &hit)
{
    if (!hit)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("key"), hit->key}, {QStringLiteral("office"), hit->officeName}};
}

// Reads the keys of one object, each of the type it must have. Any key
// missing or of another type fails the whole reading.
class Reader
{
public:
    explicit Reader(const QJsonObject &object)
        : m_object(object)
    {}

    bool ok() const { return m_ok; }

    QString text(const char *key) { return take(key, QJsonValue::String).toString(); }
    bool flag(const char *key) { return take(key, QJsonValue::Bool).toBool(); }
    QJsonObject object(const char *key) { return take(key, QJsonValue::Object).toObject(); }

    // A whole number from 0 up to `most`.
    qint64 count(const char *key, qint64 most = std::numeric_limits<int>::max())
    {
        const double value = take(key, QJsonValue::Double).toDouble();
        // The range is tested first because casting a double that does not fit to qint64 is
        // undefined. The last test refuses fractions: 2.5 casts to 2, which differs from 2.5.
        if (value < 0 || value > double(most) || value != double(qint64(value)))
            m_ok = false;
        // m_ok covers the whole object, so this is also 0 after an earlier key failed. The number
        // means something only while ok() holds.
        return m_ok ? qint64(value) : 0;
    }
    int number(const char *key)
    {
        const double value = take(key, QJsonValue::Double).toDouble();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()
            || value != double(int(value)))
            m_ok = false;
        return m_ok ? int(value) : 0;
    }

    // Keys a place kept by an earlier release lacks: their default when absent.
    std::optional<quint32> optionalCrc(const char *key)
    {
        // Only an absent key is excused. One that is present with the wrong type still fails the
        // reading, as in the other optional readers below.
        if (!m_object.contains(QLatin1String(key)))
            return std::nullopt;
        return quint32(count(key, 0xFFFFFFFFu));
    }
    bool optionalFlag(const char *key) { return m_object.contains(QLatin1String(key)) && flag(key); }
    QString optionalText(const char *key) { return m_object.contains(QLatin1String(key)) ? text(key) : QString(); }
    int optionalCount(const char *key) { return m_object.contains(QLatin1String(key)) ? int(count(key)) : 0; }

    std::optional<DoneHit> hit(const char *key)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        // A missing key gives an undefined value, which is not null, so it goes on to take() and
        // fails there.
        if (value.isNull())
            return std::nullopt;
        // The nested object has a failure flag of its own, which has to be merged into this one
        // below or a bad key inside it would go unnoticed.
        Reader inner(take(key, QJsonValue::Object).toObject());
        const DoneHit hit{inner.text("key"), inner.text("office")};
        m_ok = m_ok && inner.ok();
        return hit;
    }

    void expect(bool condition) { m_ok = m_ok && condition; }

private:
    // A missing key has the type Undefined and so never matches. The caller's conversion then
    // yields an empty or zero value, which lets reading go on without a check at each key.
    QJsonValue take(const char *key, QJsonValue::Type type)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.type() != type)
            m_ok = false;
        return value;
    }

    QJsonObject m_object;
    // Once false it stays false; no method sets it back.
    bool m_ok = true;
};

// Clears `ok` on failure but never sets it, so one flag can collect the outcome of several
// objects.
SearchConditions conditionsFrom(Reader &&json, bool &ok)
{
    SearchConditions c;
    c.name = json.text("name");
    c.kana = json.flag("kana");
    c.licenseIndex = json.number("licenseIndex");
    c.licenseItemText = json.text("licenseItemText");
    c.numberFrom = json.text("numberFrom");
    c.numberTo = json.text("numberTo");
    c.sortIndex = json.number("sortIndex");
    c.areaTicked = ticks(json.text("areas"));
    c.countTicked = json.flag("countTicked");
    c.countText = json.text("countText");
    ok = ok && json.ok();
    return c;
}

OutputChoices choicesFrom(Reader &&json, bool &ok)
{
    OutputChoices c;
    c.refresh = json.flag("refresh");
    c.previousPath = json.text("previousPath");
    c.fetchAll = json.flag("fetchAll");
    c.gaijiToCharacters = json.flag("gaijiToCharacters");
    c.extraColumns = json.optionalFlag("extraColumns");
    c.workbook = json.optionalFlag("workbook");
    ok = ok && json.ok();
    return c;
}

std::optional<ResumePlace> placeFrom(const QJsonObject &object)
{
    Reader json(object);
    ResumePlace place;
    // A missing or malformed version reads as 0 and is refused like any other number that is not
    // Version.
    json.expect(json.number("version") == Version);
    place.outputPath = json.text("output");
    json.expect(!place.outputPath.isEmpty());
    bool ok = true;
    place.conditions = conditionsFrom(Reader(json.object("conditions")), ok);
    place.choices = choicesFrom(Reader(json.object("choices")), ok);
    place.areaIndex = int(json.count("areaIndex"));
    place.hitsDone = int(json.count("hitsDone"));
    place.lastHit = json.hit("lastHit");
    // As a double, the largest qint64 rounds up to 2^63, which would pass the range test and then
    // overflow the cast. Half of it rounds to 2^62, which still fits.
    place.outputLength = json.count("outputLength", std::numeric_limits<qint64>::max() / 2);
    place.outputCrc = quint32(json.count("outputCrc", 0xFFFFFFFFu));
    place.lastRow = json.hit("lastRow");
    place.lostHits = int(json.count("lostHits"));
    place.lostHitsLength = json.count("lostHitsLength", std::numeric_limits<qint64>::max() / 2);
    place.reportLength = json.count("reportLength", std::numeric_limits<qint64>::max() / 2);
    place.lostHitsCrc = json.optionalCrc("lostHitsCrc");
    place.reportCrc = json.optionalCrc("reportCrc");
    place.passing = json.optionalFlag("passing");
    place.repeats = json.optionalCount("repeats");
    place.readAgain = json.optionalFlag("readAgain");
    place.listShort = json.optionalFlag("listShort");
    place.previousReadFrom = json.optionalText("previousReadFrom");
    place.finalPath = json.optionalText("finalPath");
    // Both flags count: `ok` holds the result of the two nested objects, json.ok() that of the
    // top-level keys.
    if (!ok || !json.ok())
        return std::nullopt;
    return place;
}

} // namespace

// A file that cannot be opened, a missing one included, gives an empty result with no name set
// aside and no failure reported.
ResumeFile::Loaded ResumeFile::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Closed before setAside() may rename it, as Windows refuses to rename a file that is held
    // open this way.
    file.close();
    // The mark lacks the keys of a place, so without this test a completed run would be set aside
    // as unreadable.
    if (bytes == CompletedMark)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        if (std::optional<ResumePlace> place = placeFrom(document.object()))
            return {place, QString(), false};
    }
    return setAside();
}

ResumeFile::Loaded ResumeFile::setAside(const QString &label) const
{
    QString base = m_path;
    // Takes off the last five characters unchecked, so the path has to end in ".json":
    // "resume.json" becomes "resume".
    base.chop(QStringLiteral(".json").size());
    base += QStringLiteral("-%1-%2").arg(label,
                                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // A place set aside earlier in the same second keeps its name.
    for (int n = 1; n < 100; ++n) {
        // The first try has no number, the second ends in "-2.json", and the last possible one in
        // "-99.json".
        const QString aside = base + (n > 1 ? QStringLiteral("-%1.json").arg(n) : QStringLiteral(".json"));
        if (QFile::exists(aside))
            continue;
        if (QFile::rename(m_path, aside))
            return {std::nullopt, aside, false};
        // The name was free, so the rename failed for some other reason and further numbers are
        // not tried.
        break;
    }
    // Reached after a failed rename or when all 99 names are taken. The file is then still at its
    // old path.
    return {std::nullopt, QString(), true};
}

bool ResumeFile::save(const ResumePlace &place, QString *error) const
{
    // Lengths and checksums are stored as doubles, which hold whole numbers exactly up to 2^53;
    // count() turns them back into integers.
    QJsonObject json = {
        {QStringLiteral("version"), Version},
        {QStringLiteral("output"), place.outputPath},
        {QStringLiteral("conditions"), toJson(place.conditions)},
        {QStringLiteral("choices"), toJson(place.choices)},
        {QStringLiteral("areaIndex"), place.areaIndex},
        {QStringLiteral("hitsDone"), place.hitsDone},
        {QStringLiteral("lastHit"), toJson(place.lastHit)},
        {QStringLiteral("outputLength"), double(place.outputLength)},
        {QStringLiteral("outputCrc"), double(place.outputCrc)},
        {QStringLiteral("lastRow"), toJson(place.lastRow)},
        {QStringLiteral("lostHits"), place.lostHits},
        {QStringLiteral("lostHitsLength"), double(place.lostHitsLength)},
        {QStringLiteral("reportLength"), double(place.reportLength)},
        {QStringLiteral("passing"), place.passing},
        {QStringLiteral("repeats"), place.repeats},
        {QStringLiteral("readAgain"), place.readAgain},
        {QStringLiteral("listShort"), place.listShort},
        {QStringLiteral("previousReadFrom"), place.previousReadFrom},
    };
    // Left out when empty, as are the two checksums below when unset. The optional readers turn
    // the absent key back into the same empty value.
    if (!place.finalPath.isEmpty())
        json.insert(QStringLiteral("finalPath"), place.finalPath);
    if (place.lostHitsCrc)
        json.insert(QStringLiteral("lostHitsCrc"), double(*place.lostHitsCrc));
    if (place.reportCrc)
        json.insert(QStringLiteral("reportCrc"), double(*place.reportCrc));
    // QSaveFile writes to a temporary file and puts it in place of the old one only in commit().
    // If a step before that fails, the previous place stays as it was.
    QSaveFile file(m_path);
    const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Indented);
    // The order matters: a short write stops the chain before commit(), so a cut-off file never
    // replaces a whole one.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool ResumeFile::remove() const
{
    // A file that is already gone counts as removed, so calling this twice does no harm.
    if (!QFile::exists(m_path) || QFile::remove(m_path))
        return true;
    QFile file(m_path);
    // load() compares the content byte for byte, so the old content is truncated and the mark must
    // be written in full.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(CompletedMark) == CompletedMark.size();
}
