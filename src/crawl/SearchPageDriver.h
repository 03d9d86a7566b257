#pragma once

#include <QString>

class Browser;
class RunContext;
struct HarvestRun;
struct SearchConditions;

// Fills the site's search form by scripts in the browser: the conditions, and
// the prefecture at prefectureIndex of the prefecture list (-1: none).
void fillSearchForm(Browser &browser, const SearchConditions &conditions, int prefectureIndex);

// The click on the search button, an image without an id.
QString searchButtonScript();

// Index in the prefecture list of the prefecture the run is at, by its entry
// in the prefecture queue; -1 when the entry is not a number.
int queuedAreaIndex(const HarvestRun &run);

// Trimmed name of the prefecture that the run is at; empty when its entry in
// the prefecture queue is not a number.
QString queuedAreaName(RunContext &ctx);
