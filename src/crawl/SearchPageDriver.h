#pragma once

#include <QString>

class Browser;
class RunContext;
struct HarvestRun;
struct SearchConditions;

// Fills the site's search form by scripts in the browser: the conditions,
// the prefecture at prefectureIndex of the prefecture list (-1: none), and
// the hits a page of the list is to hold.
void fillSearchForm(Browser &browser, const SearchConditions &conditions, int prefectureIndex, int pageSize);

// The click on the search button: the image whose source names
// "btn_search", else the fourteenth image of the page.
QString searchButtonScript();

// Index in the prefecture list of the prefecture the run is at, by its entry
// in the prefecture queue; -1 when the entry is not a number.
int queuedAreaIndex(const HarvestRun &run);

// Trimmed name of the prefecture that the run is at; empty when its entry in
// the prefecture queue is not a number.
QString queuedAreaName(RunContext &ctx);
