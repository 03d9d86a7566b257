#include "shell/LoggingRules.h"

#include <QLoggingCategory>
#include <QString>

void applyLoggingRules()
{
    // The sandbox line comes uncategorised; the program logs nothing at info
    // level itself.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\n"
                                                    "default.info=false"));
}
