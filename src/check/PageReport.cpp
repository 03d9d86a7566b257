/*
 * Prints what the site check found on one page as a block of labelled lines in Japanese and
 * English. The caller fills a PageReport, using layoutLabel and fieldLines for parts of it, and
 * printPageReport writes it out in a fixed order. Optional parts are left out when empty, while
 * the kind and the verdict are told for each page.
 */
#include "check/PageReport.h"

namespace {

QString namesOr(const QStringList &names)
{
    return names.isEmpty() ? QStringLiteral("なし / none") : names.join(QStringLiteral("、"));
}

QString verdictLabel(const PageReport &report)
{
    // Tested first: on a failure page asExpected keeps its initial false, which would otherwise be
    // told as a page that differs from what was expected.
    if (report.siteFailing)
        return QStringLiteral("サイトの不調 / the site failing");
    return report.asExpected ? QStringLiteral("想定どおり / as expected")
                             : QStringLiteral("想定と違います / not as expected");
}

} // namespace

QString pageKindLabel(PageKind kind)
{
    switch (kind) {
    case PageKind::SiteFailure:
        return QStringLiteral("サイトのエラー画面 / the site failing");
    case PageKind::SearchForm:
        return QStringLiteral("検索フォーム / search form");
    case PageKind::NoDataAnswer:
        return QStringLiteral("該当なしの回答 / nothing matched");
    case PageKind::ResultList:
        return QStringLiteral("検索結果の一覧 / result list");
    case PageKind::OverviewPage:
        return QStringLiteral("業者の概要ページ / overview page");
    case PageKind::OfficePage:
        return QStringLiteral("業者の事務所ページ / office page");
    case PageKind::Other:
        // Leaves the switch for the label at the end, which also covers a value outside the listed
        // kinds.
        break;
    }
    return QStringLiteral("不明なページ / a page of no known kind");
}

QString layoutLabel(bool layout2026)
{
    return layout2026 ? QStringLiteral("2026年の画面（免許番号の欄に title=\"licenseNo\"） / the 2026 layout")
                      : QStringLiteral("設計時の画面 / the design's layout");
}

QStringList fieldLines(const QList<NamedField> &fields)
{
    QStringList read;
    QStringList empty;
    // Each name goes to one of the two lists, in the order given. Both lines are returned even
    // when a list is empty, which then reads "なし / none".
    for (const NamedField &field : fields)
        (field.value.isEmpty() ? empty : read) << field.name;
    return {QStringLiteral("  読めた項目 / read: ") + namesOr(read),
            QStringLiteral("  空の項目 / empty: ") + namesOr(empty)};
}

void printPageReport(QTextStream &out, int number, const PageReport &report)
{
    out << "\n[" << number << "] " << report.title << '\n';
    out << QStringLiteral("アドレス / address: ") << report.address << '\n';
    out << QStringLiteral("種類 / kind: ")
        << (report.kind ? pageKindLabel(*report.kind) : QStringLiteral("ページが来ませんでした / no page came"))
        << '\n';
    if (!report.layout.isEmpty())
        out << QStringLiteral("画面の形 / layout: ") << report.layout << '\n';
    for (const QString &line : report.lines)
        out << line << '\n';
    if (!report.copyPath.isEmpty())
        out << QStringLiteral("控え / saved as: ") << report.copyPath << '\n';
    out << QStringLiteral("判定 / verdict: ") << verdictLabel(report) << '\n';
    // Flushed per page, so the block can be read while the check goes on to the next one.
    out.flush();
}
