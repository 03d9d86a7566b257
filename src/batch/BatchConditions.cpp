/*
 * Turns saved settings and typed prefecture names into the conditions and choices of a run. Saved
 * positions in the licence and sort lists are checked against the lists the caller gives, while
 * output choices are copied as they stand. When the command line names prefectures, the planner
 * puts the ticks of prefectureTicks in place of the saved ones.
 */
#include "batch/BatchConditions.h"

namespace {

// A combo box given an index outside its list has no chosen item.
int itemIndex(int index, const QStringList &items)
{
    return index >= 0 && index < items.size() ? index : -1;
}

// A number is read only as a code, counted from 1: "13" gives row 12, and "48" with 47 prefectures
// gives none without being tried as a name.
std::optional<int> prefectureRow(const QString &item, const QStringList &prefectures)
{
    bool isCode = false;
    const int code = item.toInt(&isCode);
    if (isCode)
        return code >= 1 && code <= prefectures.size() ? std::optional<int>(code - 1) : std::nullopt;
    for (int row = 0; row < prefectures.size(); ++row) {
        const QString &name = prefectures.at(row);
        // 北海道 keeps its 道: it is the name without a suffix.
        if (item == name || (name != QStringLiteral("北海道") && item == name.chopped(1)))
            return row;
    }
    return std::nullopt;
}

} // namespace

SearchConditions conditionsFromSettings(const SettingsValues &values, const ControlLists &lists)
{
    SearchConditions conditions;
    conditions.name = values.name;
    conditions.kana = values.nameKana;
    conditions.licenseIndex = itemIndex(values.license, lists.licenseAuthorities);
    // With the index at -1, value() returns an empty string, where at() would be out of range.
    conditions.licenseItemText = lists.licenseAuthorities.value(conditions.licenseIndex);
    conditions.numberFrom = values.licenseNo1;
    conditions.numberTo = values.licenseNo2;
    conditions.sortIndex = itemIndex(values.sort, lists.sortOrders);
    conditions.areaTicked = areaTicks(values.area, int(lists.prefectures.size()));
    conditions.countTicked = values.countTicked;
    conditions.countText = values.count;
    return conditions;
}

OutputChoices choicesFromSettings(const SettingsValues &values)
{
    OutputChoices choices;
    choices.refresh = values.refresh;
    choices.previousPath = values.previousPath;
    choices.fetchAll = values.fetchAll;
    choices.gaijiToCharacters = values.gaijiToCharacters;
    choices.extraColumns = values.extraColumns;
    choices.workbook = values.workbook;
    return choices;
}

std::optional<QVector<bool>> prefectureTicks(const QStringList &items, const QStringList &prefectures, QString *unknown)
{
    QVector<bool> ticked(prefectures.size(), false);
    for (const QString &item : items) {
        const std::optional<int> row = prefectureRow(item, prefectures);
        if (!row) {
            if (unknown)
                *unknown = item;
            return std::nullopt;
        }
        // Items naming the same row, such as "13" and "東京", tick it once; an empty item list
        // leaves every row unticked.
        ticked[*row] = true;
    }
    return ticked;
}
