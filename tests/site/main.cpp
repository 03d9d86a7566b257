// The local copy of the broker search site as a program of its own, for the
// demo and for benchmarks: prints its base address on the first line and
// serves until it is killed (SIGINT or SIGTERM), then writes its request log
// if asked to.

#include "SiteServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

bool writeLog(const QList<SiteRequest> &requests, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text;
    for (const SiteRequest &request : requests) {
        text += QByteArray::number(request.number) + '\t' + pageName(request.page) + '\t'
            + QByteArray::number(request.status) + '\t' + QByteArray::number(request.arrivedMs) + '\t'
            + request.licenseKey.toLatin1() + '\n';
    }
    return file.write(text) == text.size() && file.flush();
}

} // namespace

int main(int argc, char **argv)
{
    // Blocked before any serving thread starts, so that only sigwait() below takes them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local copy of the broker search site on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default: a free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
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
                                                      "number, page, status, arrival (steady clock, ms), licence key."),
                                       QStringLiteral("FILE"));
    parser.addOptions({portOption, brokersOption, prefectureOption, plainOption, delayOption, hitsOption, logOption});
    parser.process(app);

    SiteDataOptions options;
    if (parser.isSet(brokersOption))
        options.brokersByPrefecture[parser.value(prefectureOption)] = parser.value(brokersOption).toInt();
    if (parser.isSet(hitsOption))
        options.chainPrefectureHits = parser.value(hitsOption).toInt();
    options.specialCases = !parser.isSet(plainOption);

    SiteServer server{SiteData(generateBrokers(options))};
    server.setPageDelayMs(parser.value(delayOption).toInt());
    if (!server.start(quint16(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "permore-site: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(portOption)));
        return 1;
    }
    std::printf("%s\n", qPrintable(server.baseAddress()));
    std::fflush(stdout);

    int signal = 0;
    sigwait(&endSignals, &signal);
    server.stop();
    if (parser.isSet(logOption) && !writeLog(server.requests(), parser.value(logOption))) {
        std::fprintf(stderr, "permore-site: cannot write %s\n", qPrintable(parser.value(logOption)));
        return 1;
    }
    return 0;
}
