#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Markup that the design's pages and the live site's pages share.
namespace SitePageParts {

// The page up to its <body>, with the script in its head if there is one.
QString head(const QString &title, const QString &script = QString());
QString foot();
// The site's header with five pictures, and its footer with one.
QString pageHeader();
QString pageFooter();
// A picture that costs no request: a transparent GIF inline.
QString img(const QString &attributes);
// The same picture under a file name, as the site's own images are named,
// for clients that find a picture by its source.
QString namedImg(const QString &fileName, const QString &attributes);
QString helpIcon();
QString option(const QString &value, const QString &label, bool selected = false);

// The choices of the search form's selects, value and label, in their order.
using Choices = QList<QPair<QString, QString>>;
Choices authorityChoices();  // licenseNoKbn
Choices prefectureChoices(); // kenCode
Choices sortChoices();       // sortValue
Choices pageSizeChoices();   // dispCount: 10, 20 and 50

} // namespace SitePageParts
