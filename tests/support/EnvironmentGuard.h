#pragma once

#include <QByteArray>
#include <QtGlobal>

// One environment variable set or unset for the life of the guard; the
// variable is put back as it was when the guard goes, set or not, so a test
// that points the program elsewhere leaves the next test as it found it.
class EnvironmentGuard
{
public:
    // Unsets the variable.
    explicit EnvironmentGuard(const char *name)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_saved(qgetenv(name))
    {
        qunsetenv(m_name.constData());
    }

    EnvironmentGuard(const char *name, const QByteArray &value)
        : EnvironmentGuard(name)
    {
        set(value);
    }

    ~EnvironmentGuard()
    {
        if (m_wasSet)
            qputenv(m_name.constData(), m_saved);
        else
            qunsetenv(m_name.constData());
    }

    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

    void set(const QByteArray &value) { qputenv(m_name.constData(), value); }
    void unset() { qunsetenv(m_name.constData()); }

private:
    QByteArray m_name;
    bool m_wasSet;
    QByteArray m_saved;
};
