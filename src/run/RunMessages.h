#pragma once

#include "extract/BrokerRow.h"

#include <QString>

// The texts of the message boxes of a run.
namespace RunMessages {

inline const QString ErrorTitle = QStringLiteral("Error");
inline const QString ResumeTitle = QStringLiteral("再開確認");
inline const QString CompletedTitle = QStringLiteral("処理確認");

inline const QString NoPrefecture = QStringLiteral("都道府県は１つ以上を選択してください。");
inline const QString BadStartPosition = QStringLiteral("開始位置の指定は0より大きい数値を入力してください。");
inline const QString FileInUse = QStringLiteral(
    "選択されたファイルが他のアプリケーションで使用中の為\n開くことができませんでした。");
inline const QString SiteUnreachable = QStringLiteral(
    "サイトへのアクセスができませんでした。\nしばらく時間を置いてから再度実行してください。");
inline const QString Completed = QStringLiteral("業者情報の取得処理が完了しました。\n保存したファイルを開きますか？");
inline const QString NothingFound = QStringLiteral("該当する業者情報は見つかりませんでした。");
inline const QString FileGone = QStringLiteral("該当するファイルが見つかりませんでした。");

// The chosen file cannot be replaced or made: the path and the system's reason.
QString fileNotCreated(const QString &path, const QString &reason);
// A line did not reach a file during the run.
QString writeFailed(const QString &path, const QString &reason);
// A run completed with hits that have no row, listed in the file at listPath.
QString completedWithLostHits(int lostHits, const QString &listPath, bool rowsWritten);

// The previous file of a refresh could not be read: why, and on which line.
QString previousFileUnreadable(const QString &path, const QString &reason);
// Pages came in a form no reader knows (pageName: which, the overview pages
// when empty): the run ended, its place kept; the copy of the last such page,
// if one could be written.
QString siteChanged(const QString &pageName, const QString &pageCopyPath);
// The site answered the pages asked for with its search form, a new session
// or not: the run ended, its place kept.
QString sessionsKeepEnding();
// The end message's word on rows written without their office page.
QString rowsWithoutOffice(int rows);
// The previous file chosen is the unfinished output of a stopped run.
QString previousFileUnfinished(const QString &path);
// The previous file holds no broker: every one would be reported gone.
QString previousFileEmpty(const QString &path);
// The previous file, chosen as the output too, could not be kept beside it.
QString previousNotKept(const QString &keptPath, const QString &reason);
// A refresh with the extra columns from a previous file without them: every
// broker is read this once.
QString previousWithoutExtraColumns(const QString &path);
// The workbook beside the list could not be written: the file and the
// system's reason; the list is complete.
QString workbookNotWritten(const QString &path, const QString &reason);
// Something at a working name that the run did not write and could not clear
// (a folder where its workbook would go): it keeps that name.
QString leftAtWorkingName(const QString &path);
inline const QString SavingWorkbook = QStringLiteral("Excel ブックを保存しています。");
// The end message's word on rows whose 免許有効期間 named no last day.
QString expiriesUnread(int rows, const QString &example);
// What a refresh found, by kind.
struct ChangeCounts
{
    int added = 0;
    int changed = 0;
    int renewed = 0;
    int moved = 0; // licences moved (免許換え)
    int gone = 0;
};
// What a refresh found: the sentence the end message adds.
QString changeSummary(const ChangeCounts &counts, const QString &reportPath);
// The same for a run from a start position, which can tell neither what is
// gone nor, so, a licence that moved.
QString changeSummaryWithoutGone(int added, int changed, int renewed, const QString &reportPath);

// The labelled columns that no overview page of the run showed, by their
// names in the file: the sentence the end message adds, empty when none is
// missing.
QString labelsNeverFound(const ColumnSet &missing);

// The question before Start of a run that did not complete.
QString resumeQuestion(const QString &outputPath, const QString &prefecture, int hitsDone);
// A stopped run's output is missing, shorter, or not as the run left it.
QString resumeOutputChanged(const QString &outputPath);
// A file of a stopped run could not be opened to go on.
QString resumeFileNotOpened(const QString &path, const QString &reason);
// The place of a stopped run could not be read; it was set aside (asidePath
// empty: not even that).
QString resumePlaceUnreadable(const QString &placePath, const QString &asidePath);
// The place of the run cannot be kept.
QString placeNotKept(const QString &placePath, const QString &reason);
inline const QString PlaceNotKeptNote = QStringLiteral(" ※中断位置を保存できません");

} // namespace RunMessages
