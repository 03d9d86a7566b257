/*
 * Saves page lines as text files. writePageCopy does the writing and hands back an error text,
 * which keepPageCopy shows at most once per run output; other callers may treat it their own way.
 */
#include "crawl/PageCopies.h"

#include "crawl/CrawlView.h"
#include "crawl/RunContext.h"
#include "platform/AnsiCodePage.h"

#include <QFile>

namespace {

constexpr int PageCopyLimit = 5;

} // namespace

QString writePageCopy(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u"\r\n";
    }
    QFile file(path);
    const QByteArray bytes = toAnsi(text);
    // A short write counts as a failure too. Truncating lets a page loaded again replace its
    // earlier copy whole.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return file.fileName() + QStringLiteral(": ") + file.errorString();
    return QString();
}

void keepPageCopy(RunContext &ctx, const QStringList &lines)
{
    const QString folder = ctx.pageCopyFolder();
    const int detailCount = ctx.run().place.list.detailCount;
    // An empty folder name turns copies off, and a count of 0 means no hit is being read yet.
    if (folder.isEmpty() || detailCount < 1 || detailCount > PageCopyLimit)
        return;
    // Padded to three digits: hit 3 goes to file_003.txt.
    const QString number = QStringLiteral("%1").arg(detailCount, 3, 10, QLatin1Char('0'));
    const QString error = writePageCopy(folder + QStringLiteral("/file_") + number + QStringLiteral(".txt"), lines);
    RunOutput &output = ctx.run().output;
    if (error.isEmpty() || output.pageCopyFailureShown)
        return;
    output.pageCopyFailureShown = true;
    ctx.view().setStatus(QStringLiteral("ページの控えを保存できませんでした（取得は続けます）: ") + error);
}
