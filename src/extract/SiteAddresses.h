#pragma once

#include <QString>

// How the site wants a broker's office and overview pages asked for.
enum class DetailRequest {
    Get,  // the licence key in the address, "tkGaiyo.do?sv_licenseNo=…"
    Post, // the result list's form posted to the page, sv_licenseNo set to the key
};

// Where the search site keeps the pages a run reads: its scheme and host,
// the folder of its pages, the search page within that folder, and how a
// broker's pages are asked for. The site of today keeps them under
// "/TAKKEN"; the pages the program was first designed for lie under
// "/ZIZORO".
struct SiteAddresses
{
    QString base;   // "https://etsuran2.mlit.go.jp"
    QString folder; // "/TAKKEN"
    QString searchPageName = QStringLiteral("takkenKensaku.do");
    DetailRequest details = DetailRequest::Post;
    // The site keeps a session from its search page, and answers any later
    // request with its bare search form once the session has ended.
    bool sessions = true;

    // The site as it is reached today, and as it was designed.
    static SiteAddresses live(const QString &base);
    static SiteAddresses design(const QString &base);
    // The addresses the build settings name (see platform/BuildSettings.h):
    // the layout's, with the folder and search page as set.
    static SiteAddresses configured();

    QString searchPage() const;
    // A broker's office page and overview page with the licence key in the
    // address, percent-encoded; keys of letters and digits are unchanged.
    // The overview page's address is the row's 詳細ページURL whatever the
    // way the pages are asked for: the address a user keeps.
    QString officePage(const QString &key) const;
    QString overviewPage(const QString &key) const;
    // The same pages without a key, where a form is posted to.
    QString officeAction() const;
    QString overviewAction() const;
};
