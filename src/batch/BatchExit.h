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
// The site answers, but with pages of a form the program does not know: the
// place is kept, and the site check tells what changed.
constexpr int SiteChanged = 6;
} // namespace BatchExit
