/*
 * Lists both families either way, the preferred one first only when the font database has it, so
 * the other remains as a fallback.
 */
#include "shell/JapaneseFont.h"

#include <QFontDatabase>
#include <QStringList>

QFont japaneseFont(int pixelSize)
{
    const QString preferred = QStringLiteral("ＭＳ Ｐゴシック");
    const QString standIn = QStringLiteral("IPAPGothic");
    QFont font;
    font.setFamilies(QFontDatabase::hasFamily(preferred) ? QStringList{preferred, standIn}
                                                         : QStringList{standIn, preferred});
    font.setPixelSize(pixelSize);
    return font;
}
