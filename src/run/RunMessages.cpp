/*
 * Builds the Japanese texts that tell the user how a run ended, why it could not start or resume,
 * and what a refresh found. Each function only puts its arguments into a fixed text and returns
 * it; showing it is left to the caller. Paths go through native() first, and optional parts are
 * added or dropped according to empty or zero arguments.
 */
#include "run/RunMessages.h"

#include <QDir>

namespace RunMessages {

namespace {

// On Windows this turns "C:/a/b.csv" into "C:\a\b.csv"; where the separator is already a slash the
// path stays as it is.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString fileNotCreated(const QString &path, const QString &reason)
{
    // Both values go into one arg() call, which fills the markers in a single pass. A path that
    // itself contains "%2" is therefore kept as it is, where a second chained call would replace
    // that part.
    return QStringLiteral("選択されたファイルを作成できませんでした。\n%1\n（%2）").arg(native(path), reason);
}

QString writeFailed(const QString &path, const QString &reason)
{
    return QStringLiteral("ファイルに書き込めなかったため、取得を中止しました。\n%1\n（%2）\n"
                          "書き込めた行はそのまま残っています。原因を取り除いてから「取得開始」を押すと、"
                          "続きから再開できます。")
        .arg(native(path), reason);
}

QString completedWithLostHits(int lostHits, const QString &listPath, bool rowsWritten)
{
    // The count is filled in first and the path last, so no later arg() call can mistake a "%" in
    // the path for a marker.
    const QString lost = QStringLiteral("業者情報の取得処理が完了しました。\n"
                                        "ただし、%1件の業者情報を取得できませんでした。その一覧:\n%2")
                             .arg(lostHits)
                             .arg(native(listPath));
    // The text ends by asking whether to open the saved file only if rows were written; otherwise
    // it is a plain statement.
    return rowsWritten ? lost + QStringLiteral("\n\n保存したファイルを開きますか？") : lost;
}

QString previousFileUnreadable(const QString &path, const QString &reason)
{
    return QStringLiteral("前回の結果ファイルを読み込めないため、更新を始められませんでした。\n%1\n%2")
        .arg(native(path), reason);
}

QString siteChanged(const QString &pageName, const QString &pageCopyPath)
{
    // An empty pageName stands for the broker's overview page, which is then named in the message.
    QString text = QStringLiteral("%1が、ペルモアの知らない形で返るようになったため、取得を中止しました"
                                  "（サイトが変更されたと思われます）。取得した行と中断位置は保存してあります。")
                       .arg(pageName.isEmpty() ? QStringLiteral("業者の概要ページ") : pageName);
    // Without a saved copy of the page the line about it is left out, rather than shown with an
    // empty path.
    if (!pageCopyPath.isEmpty())
        text += QStringLiteral("\n最後に返ったページの控え: %1").arg(native(pageCopyPath));
    return text;
}

QString sessionsKeepEnding()
{
    return QStringLiteral("サイトが、検索をやり直しても求めたページの代わりに検索画面を返すため、取得を中止しました"
                          "（サイトが変更されたと思われます）。取得した行と中断位置は保存してあります。");
}

QString rowsWithoutOffice(int rows)
{
    return QStringLiteral(
               "事務所ページから事務所を読み取れなかったため、%1件は事務所の設置年月日・郵便番号なしで書きました。")
        .arg(rows);
}

QString previousFileUnfinished(const QString &path)
{
    return QStringLiteral("前回の結果ファイルは、取得を中断したままのファイルです。完了した一覧を選んでください。\n%1")
        .arg(native(path));
}

QString previousFileEmpty(const QString &path)
{
    return QStringLiteral("前回の結果ファイルに業者が1件もないため、更新を始められませんでした。\n%1")
        .arg(native(path));
}

QString previousNotKept(const QString &keptPath, const QString &reason)
{
    return QStringLiteral("前回の結果を控えとして保存できないため、更新を始められませんでした。\n%1\n（%2）")
        .arg(native(keptPath), reason);
}

// A notice, not a refusal: the refresh goes on but reads every broker's page again, and the text
// warns that this takes hours.
QString previousWithoutExtraColumns(const QString &path)
{
    return QStringLiteral("前回の結果ファイルには追加の列（有効期限・従事者数・専任宅建士数）がないため、"
                          "今回はすべての業者のページを読み直します（数時間かかります）。"
                          "次回からの更新は、変わった業者だけを読みます。\n%1")
        .arg(native(path));
}

QString workbookNotWritten(const QString &path, const QString &reason)
{
    return QStringLiteral("Excel ブックを保存できませんでした。一覧（CSV）はすべて保存してあります。\n%1\n（%2）")
        .arg(native(path), reason);
}

QString leftAtWorkingName(const QString &path)
{
    return QStringLiteral("この取得で書いたものではなく、削除できないため、作成中の名前のまま残してあります: %1")
        .arg(native(path));
}

// `example` is one of the texts no date could be read from. It is inserted last, so a "%" in it is
// left alone.
QString expiriesUnread(int rows, const QString &example)
{
    return QStringLiteral("免許有効期間から有効期限の日付を読み取れなかったため、%1件は免許有効期限を空にしました"
                          "（例: 「%2」）。")
        .arg(rows)
        .arg(example);
}

// For a refresh begun at a chosen start position, where brokers gone or moved to another licence
// are not judged. The text says so instead of showing zeros for them.
QString changeSummaryWithoutGone(int added, int changed, int renewed, const QString &reportPath)
{
    return QStringLiteral(
               "前回から 新規 %1件、変更 %2件、更新 %3件。開始位置を指定したため、消滅と免許換えは判定していま"
               "せん。一覧: %4")
        .arg(added)
        .arg(changed)
        .arg(renewed)
        .arg(native(reportPath));
}

// Each arg() call fills the lowest marker still left, so the calls must keep the order of the
// text: added 3 and changed 5 give "新規 3件、変更 5件". Swapping two lines would swap the numbers
// without any error.
QString changeSummary(const ChangeCounts &counts, const QString &reportPath)
{
    return QStringLiteral("前回から 新規 %1件、変更 %2件、更新 %3件、免許換え %4件、消滅 %5件。一覧: %6")
        .arg(counts.added)
        .arg(counts.changed)
        .arg(counts.renewed)
        .arg(counts.moved)
        .arg(counts.gone)
        .arg(native(reportPath));
}

// Returns an empty string when no column is missing, so the caller can tell that there is nothing
// to report.
QString labelsNeverFound(const ColumnSet &missing)
{
    QStringList names;
    // The same index serves as the bit in the set and as the Column value, so the names come out
    // in column order.
    for (int k = 0; k < ColumnCount; ++k) {
        if (missing.test(size_t(k)))
            names << columnName(Column(k));
    }
    if (names.isEmpty())
        return QString();
    return QStringLiteral("次の項目はどの業者の概要ページにもありませんでした（サイトの変更かもしれません）：")
        + names.join(QStringLiteral("、"));
}

QString resumeQuestion(const QString &outputPath, const QString &prefecture, int hitsDone)
{
    // With no hit done the place is described as before the prefecture's start, since "up to hit
    // 0" would make no sense. With 12 done it reads "12件目まで取得済み" after the prefecture's name.
    const QString place = hitsDone > 0 ? QStringLiteral("%1の%2件目まで取得済み").arg(prefecture).arg(hitsDone)
                                       : QStringLiteral("%1の取得を始める前").arg(prefecture);
    return QStringLiteral("前回の取得処理は完了していません。\n\n保存先: %1\n中断した位置: %2\n\n"
                          "続きから再開しますか？\n（「いいえ」を選ぶと、最初から取得し直します）")
        .arg(native(outputPath), place);
}

// One text covers an output, or a list beside it, that was changed or is missing. It points to a
// new destination, as nothing can be appended to these files.
QString resumeOutputChanged(const QString &outputPath)
{
    return QStringLiteral("前回の保存先のファイル（またはその横の一覧）が、取得を中断したあとに変更されているか"
                          "見つからないため、続きを書き込めません。\n%1\nファイルはそのまま残してあります。"
                          "新しい保存先を指定すると、最初から取得できます。")
        .arg(native(outputPath));
}

// Unlike resumeOutputChanged(), this leaves resuming open: the user is told to clear the cause and
// press start again.
QString resumeFileNotOpened(const QString &path, const QString &reason)
{
    return QStringLiteral("前回の続きを書き込むファイルを開けないため、再開できませんでした。\n%1\n（%2）\n"
                          "原因を取り除いてから「取得開始」を押すと、続きから再開できます。")
        .arg(native(path), reason);
}

QString resumePlaceUnreadable(const QString &placePath, const QString &asidePath)
{
    // An empty asidePath means the file has no new name to show, as when ResumeFile::setAside()
    // fails; the text then says only that it is not used.
    const QString kept = asidePath.isEmpty()
        ? QStringLiteral("このファイルは使いません。")
        : QStringLiteral("このファイルは使わずに次の名前で残しました:\n%1").arg(native(asidePath));
    return QStringLiteral("前回中断した位置を読み取れないため、続きから再開できません。\n%1\n%2")
        .arg(native(placePath), kept);
}

// Losing the place does not stop the run. The text warns that a run which stops from here on
// cannot be resumed.
QString placeNotKept(const QString &placePath, const QString &reason)
{
    return QStringLiteral("取得中の位置を保存できないため、取得が止まった場合は続きから再開できません。\n%1\n（%2）\n"
                          "取得はこのまま続けます。")
        .arg(native(placePath), reason);
}

} // namespace RunMessages
