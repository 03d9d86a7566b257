// The local copy of the broker search site as a program of its own, for the
// demo and for benchmarks: prints its base address on the first line and
// serves until it is killed.

#include "SiteServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <pthread.h>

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
    parser.addOptions({portOption, brokersOption, prefectureOption, plainOption, delayOption});
    parser.process(app);

    SiteDataOptions options;
    if (parser.isSet(brokersOption))
        options.brokersByPrefecture[parser.value(prefectureOption)] = parser.value(brokersOption).toInt();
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
    return 0;
}
