#include "platform/TerminationRequest.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler may only write to a descriptor; the notifier reads it
// on the UI thread.
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_signalsReceived = 0;
volatile sig_atomic_t g_secondSignalExitCode = -1;

} // namespace

void TerminationRequest::install()
{
    if (g_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);

    struct sigaction action = {};
    action.sa_handler = &TerminationRequest::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationRequest::TerminationRequest(QObject *parent)
    : QObject(parent)
{
    install();
    if (g_pipe[1] < 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationRequest::readPending);
}

TerminationRequest::~TerminationRequest()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signalNumber, &action, nullptr);
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationRequest::exitOnSecondSignal(int exitCode)
{
    g_secondSignalExitCode = exitCode;
}

void TerminationRequest::handle(int)
{
    // The first stop may be waiting for a page; the user who asks again
    // wants the process gone now. What is on the disk stays as it was.
    if (g_secondSignalExitCode >= 0 && g_signalsReceived++ > 0)
        ::_exit(g_secondSignalExitCode);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
}

void TerminationRequest::readPending()
{
    char buffer[16];
    while (::read(g_pipe[1], buffer, sizeof buffer) > 0) {}
    emit requested();
}
