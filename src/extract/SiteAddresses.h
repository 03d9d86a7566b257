#pragma once

#include <QString>

// Where the search site keeps the pages a run reads: its scheme and host,
// the folder of its pages, and the three pages within that folder.
struct SiteAddresses
{
    QString base;   // "https://etsuran2.mlit.go.jp"
    QString folder; // "/ZIZORO"

    // The addresses the build settings name (see platform/BuildSettings.h).
    static SiteAddresses configured();

    QString searchPage() const;
    // A broker's office page and overview page. The licence key goes in as a
    // query value, percent-encoded; keys of letters and digits are unchanged.
    QString officePage(const QString &key) const;
    QString overviewPage(const QString &key) const;
};
