#pragma once

#include <QString>

class RunContext;

// The texts of the status line while a run goes on.

// "<prefecture> 宅建業者情報 : <detailCount>/<hitCount>件 取得中..." and, from
// the second broker of the prefecture on, the time left (" 残り約12分").
void showProgress(RunContext &ctx);

// The search or result page is loaded again:
// "<prefecture> 宅建業者情報 : 再読み込み中 (1/2)...".
void showSearchReload(RunContext &ctx);

// The current broker's page is loaded again:
// "<prefecture> 宅建業者情報 : 3/120件 再読み込み中 (1/2)...".
void showDetailReload(RunContext &ctx);

// Large pages of the list failed, and it is read again 50 hits a page:
// "<prefecture> 宅建業者情報 : 一覧の大きなページを読めないため、1ページ50件で読み直します...".
// Every later progress line says " ※一覧は50件ずつ".
void showSmallPages(RunContext &ctx);

// The run waits out a busy site:
// "サイトが混み合っています。30秒後に再試行します (1/5)".
void showBusyWait(RunContext &ctx, int secondsLeft);

// " 残り約N分": how long the hits left will take at the pace measured so far,
// in whole minutes rounded up (at least 1). Empty while no broker has been
// done yet or no hit is left.
QString timeLeftText(qint64 elapsedMs, int brokersDone, int hitsLeft);
