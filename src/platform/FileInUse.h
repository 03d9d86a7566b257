#pragma once

#include <QString>

// Whether another program holds the file open for its own: a lock on the
// file, or the lock file an office suite leaves beside a document it has
// open (".~lock.<name>#"). Replacing the file then would pull it away under
// that program.
bool isHeldByAnotherProgram(const QString &path);
