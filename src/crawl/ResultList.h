#pragma once

#include <QStringList>

class RunContext;

// Reads a captured result page: the hit count, every hit's licence key and
// summary ("<authority cell>,<office name cell>"), then sends browser 2 to the
// first hit's office page. A page that reports 0 hits moves on to the next
// prefecture; a page with neither hits nor a hit count ends the run with
// StopCode 9.
void parseResultList(RunContext &ctx, const QStringList &lines);

// Shows "<prefecture> 宅建業者情報 : <detailCount>/<hitCount>件 取得中..." in the
// status line.
void showProgress(RunContext &ctx);
