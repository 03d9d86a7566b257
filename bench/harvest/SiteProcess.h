#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Which of the site copy's two sites a run speaks to: the one the program
// was designed for (/ZIZORO/, GET, at most 50 hits a page), or the one it is
// reached as today (/TAKKEN/, sessions, a broker's pages by POST, any page size).
enum class BenchLayout { Design, Live };

// The site's layout as permore-site and the program name it.
QString layoutName(BenchLayout layout);

// The live site's habits, which a steady measurement leaves off: a session
// that ends after so many requests (0: never), and the first request for a
// later page of a list answered once with the page before it.
struct SiteHabits
{
    int sessionRequests = 0;
    bool pageBefore = false;
};

// The local copy of the site as a process of its own (permore-site), so that
// its memory and CPU are never counted as the program's. It serves 静岡県
// (22), whose brokers have several offices there in the register's share,
// and writes its request log when it stops.
class SiteProcess
{
public:
    ~SiteProcess();

    // extraArguments: more of permore-site's options, such as "--markup-2026 22"
    // or "--month-later-share 0.01".
    bool start(const QString &program, int hits, int pageDelayMs, const QString &logPath, BenchLayout layout,
               const SiteHabits &habits, const QStringList &extraArguments = {});
    // Switches the site between the register it started with and the same a
    // month later (see --month-later-share), and returns once it serves the
    // other one; served is its line of report ("register: a month later, …").
    bool switchRegister(QString *served = nullptr);
    void stop();
    QString baseAddress() const { return m_baseAddress; }
    QString error() const { return m_error; }

private:
    QProcess m_process;
    QString m_baseAddress;
    QString m_error;
};

// The prefecture the benchmark harvests, and the program's name for it.
extern const QString BenchPrefecture;
extern const QString BenchPrefectureItem;

// The result list the site shows for that prefecture.
struct SiteList
{
    int hits = 0;
    int brokers = 0;        // licence keys
    QStringList sampleKeys; // spread over the list
    QStringList keys;       // all of them, each once
};

SiteList siteList(int hits, int samples);

// The pages the site served between two moments, from its request log.
struct SiteLoads
{
    int search = 0;
    int result = 0;
    int office = 0;
    int overview = 0;
    int other = 0;  // any other path
    int failed = 0; // answered with a status other than 200, or not at all
    // Answered with the bare search form for want of a live session (the
    // live site); counted in its page above too.
    int sessionEnded = 0;
    // The page of the last request ("result", "overview", …): no request
    // after it waited out the pause that followed it.
    QString lastPage;

    int pages() const { return search + result + office + overview; }
};

struct LoggedRequest
{
    QString page; // "search", "result", "office", "overview", "other"
    int status = 0;
    qint64 arrivedMs = 0;
    QString licenseKey; // of an office or overview page
    bool sessionEnded = false;
};

// The log permore-site writes with --log, in either layout; empty when it
// cannot be read.
QList<LoggedRequest> readSiteLog(const QString &path);

// Requests that arrived from fromMs to toMs, both on the steady clock.
SiteLoads loadsBetween(const QList<LoggedRequest> &log, qint64 fromMs, qint64 toMs);
// The brokers whose office or overview pages were asked for from fromMs to toMs.
QStringList brokersReadBetween(const QList<LoggedRequest> &log, qint64 fromMs, qint64 toMs);

// The seed the benchmark gives the site's register a month later.
constexpr quint64 BenchMonthLaterSeed = 1;

// The prefecture's brokers the site changes in its register a month later
// (permore-site --month-later-share), made as the site makes them.
struct MonthLaterChanges
{
    QStringList keys;
    int hits = 0; // their rows in the result list
};

MonthLaterChanges monthLaterChanges(int hits, double share, quint64 seed);
