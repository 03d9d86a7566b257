// The local copy of the broker search site as a program of its own, for the
// demo and for benchmarks: prints its base address on the first line and
// serves until it is killed (SIGINT or SIGTERM), then writes its request log
// if asked to. SIGUSR1 switches it to the register a month later and back,
// each time printing a line that begins "register:" once the other one is served.

#include "SiteCases2026.h"
#include "SiteChains.h"
#include "SiteChanges.h"
#include "SiteServer.h"
#include "SiteWords.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <optional>
#include <pthread.h>

namespace {

// Builds the whole log in memory and writes it in one go, replacing what the file held. Returns
// false when the file cannot be opened or the text does not get out whole; an empty request list
// gives an empty file and true.
bool writeLog(const QList<SiteRequest> &requests, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text;
    for (const SiteRequest &request : requests) {
        // The order of the columns is what the help text of --log promises to readers of the file,
        // so the two have to change together. The line ends after the sixth column, without a
        // trailing tab.
        text += QByteArray::number(request.number) + '\t' + pageName(request.page) + '\t'
            + QByteArray::number(request.status) + '\t' + QByteArray::number(request.arrivedMs) + '\t'
            + request.licenseKey.toLatin1() + '\t' + (request.sessionEnded ? '1' : '0') + '\n';
    }
    // write() may only fill QFile's buffer. flush() hands the bytes to the system here, so that a
    // full disk still turns into false; the destructor could not report it.
    return file.write(text) == text.size() && file.flush();
}

// The changed register with the two counts that main() prints when it switches to it.
struct MonthLater
{
    SiteData data;
    int changedHits = 0;
    int hits = 0;
};

// Every change SiteChanges and SiteCases2026 have ready, with the given share
// of the chain prefecture's hits changed.
MonthLater monthLater(const SiteData &first, double share, quint64 seed)
{
    // Built from the inside out: first the gained licence, then the changes of SiteCases2026, and
    // last the share, which is therefore picked from brokers that already carry the other changes.
    SiteChanges::ShareChanged changed = SiteChanges::withShareChanged(
        SiteCases2026::monthLater(SiteChanges::withLicenceGained(first.brokers())), SiteChains::prefecture, share,
        seed);
    // Counted in the register before the changes, so that the printed line reads as a part of what
    // was listed at the start.
    const int hits = int(first.hitsIn(SiteChains::prefecture).size());
    // The markup prefectures are handed on, or a switch could change the markup of pages along
    // with their content. Live pages are not made here; main() adds them for the live layout.
    return {SiteData(std::move(changed.brokers), first.markup2026Prefectures()), changed.hits, hits};
}

} // namespace

// Ends with 0 after SIGINT or SIGTERM, 1 when the port cannot be opened or the log cannot be
// written, and 2 when a checked option value is out of range or no number.
int main(int argc, char **argv)
{
    // Blocked before any serving thread starts, so that only sigwait() below takes them.
    sigset_t handledSignals;
    sigemptyset(&handledSignals);
    sigaddset(&handledSignals, SIGINT);
    sigaddset(&handledSignals, SIGTERM);
    sigaddset(&handledSignals, SIGUSR1);
    // Threads inherit the mask of the thread that starts them. One started before this line could
    // receive SIGUSR1 itself, whose default action ends the process.
    pthread_sigmask(SIG_BLOCK, &handledSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local copy of the broker search site on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (default: a free one)."), QStringLiteral("N"),
                                        QStringLiteral("0"));
    const QCommandLineOption brokersOption(QStringLiteral("brokers"),
                                           QStringLiteral("Generated brokers in the prefecture of --prefecture."),
                                           QStringLiteral("N"));
    const QCommandLineOption prefectureOption(QStringLiteral("prefecture"),
                                              QStringLiteral("Prefecture code for --brokers (default 13)."),
                                              QStringLiteral("CC"), QStringLiteral("13"));
    const QCommandLineOption plainOption(QStringLiteral("plain"),
                                         QStringLiteral("Leave out the hand-written special cases."));
    const QCommandLineOption delayOption(QStringLiteral("page-delay-ms"),
                                         QStringLiteral("Pause before every answer, like the real site's pace."),
                                         QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption hitsOption(QStringLiteral("hits"),
                                        QStringLiteral("Hits of 静岡県 (22), whose brokers have several offices there "
                                                       "in the register's share (default 120)."),
                                        QStringLiteral("N"));
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("At the end, every request to FILE, one a line, tab-separated: "
                                                      "number, page, status, arrival (steady clock, ms), licence key, "
                                                      "1 where it met an ended session (else 0)."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption markupOption(
        QStringLiteral("markup-2026"),
        QStringLiteral("Serve these prefectures in the site's 2026 markup too, e.g. 22 for 静岡県 (40, 41 and 42 "
                       "always are)."),
        QStringLiteral("CC[,CC...]"));
    const QCommandLineOption shareOption(
        QStringLiteral("month-later-share"),
        QStringLiteral("The register a month later, which SIGUSR1 switches to and back, has this share of 静岡県's "
                       "(22) hits with a new trade name or representative, e.g. 0.01 (default 0), besides a licence "
                       "gained in 愛知県 and 福岡県's changes."),
        QStringLiteral("S"), QStringLiteral("0"));
    const QCommandLineOption seedOption(QStringLiteral("month-later-seed"),
                                        QStringLiteral("Picks the hits --month-later-share changes (default 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption layoutOption(
        QStringLiteral("layout"),
        QStringLiteral("live: the site as it is reached in 2026, under /TAKKEN/, with sessions, detail pages by POST "
                       "and its habits (the default, which the program speaks to as it ships); design: the site the "
                       "program was designed for, under /ZIZORO/."),
        QStringLiteral("live|design"), QStringLiteral("live"));
    const QCommandLineOption sessionOption(
        QStringLiteral("session-requests"),
        QStringLiteral("Live layout: a session ends after serving N requests, its search page included (default 40; "
                       "0: never)."),
        QStringLiteral("N"));
    const QCommandLineOption pageBeforeOption(
        QStringLiteral("no-page-before"),
        QStringLiteral(
            "Live layout: the first request for a later page of a list gets that page, not the one before."));
    const QCommandLineOption gatewayOption(
        QStringLiteral("gateway-timeout-above"),
        QStringLiteral("A result page of more than N rows gets \"504 Gateway Time-out\" (default 0: never)."),
        QStringLiteral("N"), QStringLiteral("0"));
    parser.addOptions({portOption, brokersOption, prefectureOption, plainOption, delayOption, hitsOption, logOption,
                       markupOption, shareOption, seedOption, layoutOption, sessionOption, pageBeforeOption,
                       gatewayOption});
    parser.process(app);
    bool shareRead = false;
    const double share = parser.value(shareOption).toDouble(&shareRead);
    bool seedRead = false;
    const quint64 seed = parser.value(seedOption).toULongLong(&seedRead);
    if (!shareRead || share < 0 || share > 1 || !seedRead) {
        std::fprintf(stderr,
                     "permore-site: --month-later-share wants a share from 0 to 1, --month-later-seed a number\n");
        return 2;
    }
    const QString layout = parser.value(layoutOption);
    bool sessionRead = true;
    // The option has no default value of its own, so 40 is used when it is missing, and the flag
    // starts as true because toInt() is then not called.
    const int sessionRequests = parser.isSet(sessionOption) ? parser.value(sessionOption).toInt(&sessionRead) : 40;
    bool gatewayRead = false;
    const int gatewayRows = parser.value(gatewayOption).toInt(&gatewayRead);
    if ((layout != QLatin1String("live") && layout != QLatin1String("design")) || !sessionRead || sessionRequests < 0
        || !gatewayRead || gatewayRows < 0) {
        std::fprintf(stderr,
                     "permore-site: --layout is live or design; --session-requests and "
                     "--gateway-timeout-above want a number from 0\n");
        return 2;
    }

    SiteDataOptions options;
    // --prefecture counts only together with --brokers: it is the key under which the number is
    // stored.
    if (parser.isSet(brokersOption))
        options.brokersByPrefecture[parser.value(prefectureOption)] = parser.value(brokersOption).toInt();
    if (parser.isSet(hitsOption))
        options.chainPrefectureHits = parser.value(hitsOption).toInt();
    options.specialCases = !parser.isSet(plainOption);
    // Skipping empty parts makes an option that was not given an empty list instead of a list of
    // one empty code; 22,,23 gives 22 and 23.
    options.markup2026Prefectures = parser.value(markupOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const SiteMode mode = layout == QLatin1String("live") ? SiteMode::Live : SiteMode::Design;
    // The live site shows every page in the 2026 markup: a data set made so
    // shares its pages with its live ones rather than making them twice.
    if (mode == SiteMode::Live)
        options.markup2026Prefectures = prefectureCodes();

    // Copies share their pages, so the server's copy costs nothing; so do
    // their live pages, made here once rather than at every switch.
    SiteData first(options);
    if (mode == SiteMode::Live)
        first.addLivePages();
    SiteServer server{first, mode};
    server.setPageDelayMs(parser.value(delayOption).toInt());
    server.setGatewayTimeoutAbove(gatewayRows);
    if (mode == SiteMode::Live) {
        server.setSessionRequests(sessionRequests);
        server.setPageBeforeOnce(!parser.isSet(pageBeforeOption));
    }
    if (!server.start(quint16(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "permore-site: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(portOption)));
        return 1;
    }
    // The address is asked for after start(), since port 0 lets a free port be picked there. The
    // flush matters when stdout is a pipe: the line would otherwise stay in the buffer while the
    // reader waits for it.
    std::printf("%s\n", qPrintable(server.baseAddress()));
    std::fflush(stdout);

    // Made at the first switch, so that a site never switched starts as fast as before.
    std::optional<MonthLater> later;
    bool laterServed = false;
    // The main thread only waits for signals from here on. Standard signals do not queue: two
    // SIGUSR1 sent before sigwait() returns can count as one switch, so a sender should wait for
    // the "register:" line before it sends the next.
    for (;;) {
        int signal = 0;
        sigwait(&handledSignals, &signal);
        if (signal != SIGUSR1)
            break;
        // Made once from the first register and kept, so that the third switch serves the same
        // changes as the first.
        if (!later) {
            later = monthLater(first, share, seed);
            if (mode == SiteMode::Live)
                later->data.addLivePages();
        }
        laterServed = !laterServed;
        // The register is handed over before the line is printed, so whoever reads the line can
        // expect the next request to be answered from it.
        server.setData(laterServed ? later->data : first);
        if (laterServed)
            std::printf("register: a month later, %d of %d hits of %s changed\n", later->changedHits, later->hits,
                        qPrintable(SiteChains::prefecture));
        else
            std::printf("register: as at the start\n");
        std::fflush(stdout);
    }
    server.stop();
    // The log is taken after stop(), not while the server is still answering. A log that cannot be
    // written makes the exit code 1 even though serving went well.
    if (parser.isSet(logOption) && !writeLog(server.requests(), parser.value(logOption))) {
        std::fprintf(stderr, "permore-site: cannot write %s\n", qPrintable(parser.value(logOption)));
        return 1;
    }
    return 0;
}
