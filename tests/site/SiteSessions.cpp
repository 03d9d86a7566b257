#include "SiteSessions.h"

#include <QRandomGenerator>

QByteArray SiteSessions::open()
{
    // 128 bits from the system's generator, written as the site's server
    // writes its session ids: 32 upper-case hex digits.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray token;
    for (const quint32 word : words)
        token += QByteArray::number(word, 16).rightJustified(8, '0').toUpper();
    m_served.insert(token, 1);
    return token;
}

bool SiteSessions::admit(const QByteArray &token)
{
    const auto it = m_served.find(token);
    if (it == m_served.end())
        return false;
    if (m_requestsPerSession > 0 && *it >= m_requestsPerSession) {
        m_served.erase(it);
        return false;
    }
    ++*it;
    return true;
}

void SiteSessions::end(const QByteArray &token)
{
    m_served.remove(token);
}
