#pragma once

#include <QString>

// The texts of the message boxes of a run.
namespace RunMessages {

inline const QString ErrorTitle = QStringLiteral("Error");
inline const QString ResumeTitle = QStringLiteral("再開確認");
inline const QString CompletedTitle = QStringLiteral("処理確認");

QString noPrefecture();
QString badStartPosition();
QString fileInUse();
// The chosen file cannot be replaced or made: the path and the system's reason.
QString fileNotCreated(const QString &path, const QString &reason);
// A line did not reach a file during the run.
QString writeFailed(const QString &path, const QString &reason);
QString siteUnreachable();
QString completed();
QString nothingFound();
QString fileGone();
// A run completed with hits that have no row, listed in the file at listPath.
QString completedWithLostHits(int lostHits, const QString &listPath, bool rowsWritten);

// The question before Start of a run that did not complete.
QString resumeQuestion(const QString &outputPath, const QString &prefecture, int hitsDone);
// A resumed run's output is missing or shorter than it was.
QString resumeOutputLost(const QString &outputPath);

} // namespace RunMessages
