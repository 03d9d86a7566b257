#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The local copy of the site as a process of its own (permore-site), so that
// its memory and CPU are never counted as the program's.
class SiteProcess
{
public:
    ~SiteProcess();

    bool start(const QString &program, int brokers, int pageDelayMs);
    void stop();
    QString baseAddress() const { return m_baseAddress; }
    QString error() const { return m_error; }

private:
    QProcess m_process;
    QString m_baseAddress;
    QString m_error;
};

// What one broker's two pages cost as the site serves them: a plain HTTP GET
// of each, averaged over a spread of brokers. The requests keep the program's
// pace: on a connection kept open, back-to-back requests can wait for a
// delayed TCP acknowledgement that paced ones never meet.
struct ServingTime
{
    double officeMs = 0;
    double overviewMs = 0;
    int brokersSampled = 0;
};

// Licence keys of the brokers the site lists for the prefecture, as many as
// asked, spread over the list.
QStringList sampleKeys(int brokers, const QString &prefectureCode, int count);

ServingTime measureServingTime(const QString &baseAddress, const QStringList &keys, int pauseMs);
