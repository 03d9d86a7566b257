#pragma once

#include "crawl/CrawlView.h"

#include <QString>

#include <optional>

// Where a run that has not completed stopped: enough to go on from there.
struct ResumePlace
{
    QString outputPath;
    SearchConditions conditions; // as the run began, the prefectures included
    int areaIndex = 0;           // in the queue of the ticked prefectures
    int hitsDone = 0;            // hits of that prefecture that have ended
    qint64 outputLength = 0;     // bytes of the output up to its last whole row
    int lostHits = 0;            // hits listed as lost so far
};

// The place of the run under way, kept in "resume.json" in the db folder
// beside the settings file. It is replaced whole at every step, so a run
// killed at any moment leaves the last place, never half of one.
class ResumeFile
{
public:
    explicit ResumeFile(const QString &path) : m_path(path) {}

    // The place of a run that did not complete; none when there is no such
    // run or the file cannot be read.
    std::optional<ResumePlace> load() const;
    // False when the place could not be kept (no db folder, disk full).
    bool save(const ResumePlace &place) const;
    void remove() const;

private:
    QString m_path;
};
