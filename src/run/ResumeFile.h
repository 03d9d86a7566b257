#pragma once

#include "crawl/CrawlView.h"
#include "crawl/HarvestRun.h"

#include <QString>

#include <optional>

// Where a run that has not completed stopped: enough to go on from there,
// and to check that its files are as it left them.
struct ResumePlace
{
    QString outputPath;
    SearchConditions conditions; // as the run began, the prefectures included
    OutputChoices choices;
    int areaIndex = 0;              // in the queue of the ticked prefectures
    int hitsDone = 0;               // hits of that prefecture ended for good
    std::optional<DoneHit> lastHit; // the last of them
    qint64 outputLength = 0;        // bytes of the output up to its last whole row
    quint32 outputCrc = 0;          // CRC-32 of those bytes
    std::optional<DoneHit> lastRow; // the broker and office of the output's last row
    int lostHits = 0;               // hits listed as lost so far
    qint64 lostHitsLength = 0;      // bytes of their list; 0 when there is none
    qint64 reportLength = 0;        // bytes of a refresh's change report so far
    // CRC-32 of the bytes of the lists beside the output; none in a place
    // kept before they were recorded, whose lists are checked by length only.
    std::optional<quint32> lostHitsCrc;
    std::optional<quint32> reportCrc;
    // The prefecture at areaIndex is read again from its start, the hits done
    // passing (see ListPlace::passing).
    bool passing = false;
    // Hits of that prefecture the list showed again after they were done,
    // and whether the list is being read a second time because it did not
    // add up to its hit count (see ListPlace).
    int repeats = 0;
    bool readAgain = false;
    // A list of an earlier prefecture came short of its hit count, hits
    // missing through its second reading: a refresh then tells no row gone.
    bool listShort = false;
    // The file a refresh reads last month from: the previous file the user
    // chose (choices.previousPath), or the copy kept beside the output when
    // the refresh writes into that file itself. Empty for a place kept
    // before it was recorded: then choices.previousPath.
    QString previousReadFrom;
    // The name the output takes once the run is complete, with its lists
    // beside it (see FinalNames.h); empty when it keeps its name.
    QString finalPath;

    QString lastMonthPath() const { return previousReadFrom.isEmpty() ? choices.previousPath : previousReadFrom; }
};

// The place of the run under way, kept in "resume.json" in the db folder
// beside the settings file. It is replaced whole at every step, so a run
// killed at any moment leaves the last place, never half of one.
class ResumeFile
{
public:
    explicit ResumeFile(const QString &path)
        : m_path(path)
    {}

    struct Loaded
    {
        std::optional<ResumePlace> place; // a run that did not complete
        // A file that could not be read as a place (another version, a key
        // missing, not JSON) has been set aside under this name, and is never
        // acted on; the user is told once.
        QString setAsidePath;
        bool setAsideFailed = false; // it could not even be set aside
    };
    Loaded load() const;
    // Sets the file aside under a name with `label` and the time
    // ("resume-<label>-<yyyyMMdd-HHmmss>.json"), as load() does with a file
    // it cannot read: no run goes on from it any more, but a person can.
    Loaded setAside(const QString &label = QStringLiteral("読めない")) const;

    // False when the place could not be kept (no db folder, disk full);
    // error says why.
    bool save(const ResumePlace &place, QString *error = nullptr) const;
    // The run completed: no place is left to go on from. A file that cannot
    // be removed is emptied of its place. False when neither works.
    bool remove() const;

    QString path() const { return m_path; }

private:
    QString m_path;
};
