#pragma once

#include <QString>

class RunContext;

// Fills the site's search form for the current prefecture of the run by
// scripts in browser 1.
void fillSearchForm(RunContext &ctx);

// The click on the search button, an image without an id.
QString searchButtonScript();

// Trimmed name of the prefecture that the run is at, by its entry in the
// prefecture queue; empty when the entry is not a number.
QString queuedAreaName(RunContext &ctx);
