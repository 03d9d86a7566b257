#pragma once

// The exit codes of a batch run, as the help text lists them.
namespace BatchExit {
constexpr int Completed = 0;
constexpr int Usage = 2;
// A file cannot be read or written, a previous file is not one of ours, or
// another copy of the program runs.
constexpr int Files = 3;
// The site did not answer through the last wait; the place is kept.
constexpr int SiteUnreachable = 4;
// Stopped by SIGINT or SIGTERM; the place is kept.
constexpr int Stopped = 5;
} // namespace BatchExit
