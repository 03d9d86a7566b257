#pragma once

#include <QString>

// " 残り約N分": how long the hits left will take at the pace measured so far,
// in whole minutes rounded up (at least 1). Empty while no broker has been
// done yet or no hit is left.
QString timeLeftText(qint64 elapsedMs, int brokersDone, int hitsLeft);
