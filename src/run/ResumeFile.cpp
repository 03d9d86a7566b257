#include "run/ResumeFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QString tickText(const QVector<bool> &ticked)
{
    QString text;
    for (bool tick : ticked)
        text += tick ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

QVector<bool> ticks(const QString &text)
{
    QVector<bool> ticked;
    for (QChar c : text)
        ticked << (c == QLatin1Char('1'));
    return ticked;
}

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

SearchConditions conditionsFrom(const QJsonObject &json)
{
    SearchConditions c;
    c.name = json.value(QStringLiteral("name")).toString();
    c.kana = json.value(QStringLiteral("kana")).toBool();
    c.licenseIndex = json.value(QStringLiteral("licenseIndex")).toInt(-1);
    c.licenseItemText = json.value(QStringLiteral("licenseItemText")).toString();
    c.numberFrom = json.value(QStringLiteral("numberFrom")).toString();
    c.numberTo = json.value(QStringLiteral("numberTo")).toString();
    c.sortIndex = json.value(QStringLiteral("sortIndex")).toInt();
    c.areaTicked = ticks(json.value(QStringLiteral("areas")).toString());
    c.countTicked = json.value(QStringLiteral("countTicked")).toBool();
    c.countText = json.value(QStringLiteral("countText")).toString();
    return c;
}

} // namespace

std::optional<ResumePlace> ResumeFile::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    const QString output = json.value(QStringLiteral("output")).toString();
    if (output.isEmpty())
        return std::nullopt;
    ResumePlace place;
    place.outputPath = output;
    place.conditions = conditionsFrom(json.value(QStringLiteral("conditions")).toObject());
    place.areaIndex = json.value(QStringLiteral("areaIndex")).toInt();
    place.hitsDone = json.value(QStringLiteral("hitsDone")).toInt();
    place.outputLength = qint64(json.value(QStringLiteral("outputLength")).toDouble());
    place.lostHits = json.value(QStringLiteral("lostHits")).toInt();
    return place;
}

bool ResumeFile::save(const ResumePlace &place) const
{
    const QJsonObject json = {
        {QStringLiteral("output"), place.outputPath},
        {QStringLiteral("conditions"), toJson(place.conditions)},
        {QStringLiteral("areaIndex"), place.areaIndex},
        {QStringLiteral("hitsDone"), place.hitsDone},
        {QStringLiteral("outputLength"), double(place.outputLength)},
        {QStringLiteral("lostHits"), place.lostHits},
    };
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(json).toJson(QJsonDocument::Indented));
    return file.commit();
}

void ResumeFile::remove() const
{
    QFile::remove(m_path);
}
