#pragma once

#include <QByteArray>
#include <QHash>

// The live site's sessions: its search page opens one, every other request
// must carry one that is still live. A session ends when it is dropped, or
// once it has served its share of requests. Not thread-safe.
class SiteSessions
{
public:
    // A new live session; its token is the cookie's value.
    QByteArray open();
    // Whether the token names a live session; if so, the request counts as
    // one it serves. A session that has served its share ends here instead.
    bool admit(const QByteArray &token);
    void end(const QByteArray &token);
    // The requests a session serves, its search page included; 0 for no limit.
    void setRequestsPerSession(int requests) { m_requestsPerSession = requests; }
    int requestsPerSession() const { return m_requestsPerSession; }

private:
    QHash<QByteArray, int> m_served; // live sessions and the requests each has served
    int m_requestsPerSession = 0;
};
