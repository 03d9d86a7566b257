#pragma once

#include <QElapsedTimer>
#include <QString>

struct MeasureOptions
{
    int hits = 200;
    int pauseMs = 500;
    bool reuse = true;    // the run state's reuseBrokerPages
    QString workFolder;   // holds "db" and the output file
    QString resultPath;   // the figures, as JSON
    QString previousPath; // a refresh from this file, or a full run when empty
};

// The program itself, started the way its own main() starts it, then one
// harvest of the prefecture that holds the hits, or a refresh of it. Runs in a process of its
// own so that its figures hold nothing of the benchmark's or the site's.
int runMeasured(int &argc, char **argv, const MeasureOptions &options, const QElapsedTimer &sinceMain);
