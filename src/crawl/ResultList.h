#pragma once

#include <QStringList>

class RunContext;

// Reads a captured result page: the hit count, the number of pages, every
// hit's licence key and summary ("<authority cell>,<office name cell>"), then
// sends browser 2 to the first hit's office page, or browser 1 to the page
// where the run is to begin. A page that reports 0 hits moves on to the next
// prefecture; a page without hits otherwise is searched again.
void parseResultList(RunContext &ctx, const QStringList &lines);

// Shows "<prefecture> 宅建業者情報 : <detailCount>/<hitCount>件 取得中..." in the
// status line and, from the second broker of the prefecture on, the time left
// (" 残り約12分").
void showProgress(RunContext &ctx);

// Shows that the search or result page is loaded again:
// "<prefecture> 宅建業者情報 : 再読み込み中 (1/2)...".
void showSearchReload(RunContext &ctx);
// Shows that the current broker's page is loaded again:
// "<prefecture> 宅建業者情報 : 3/120件 再読み込み中 (1/2)...".
void showDetailReload(RunContext &ctx);
