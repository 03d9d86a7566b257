#pragma once

#include "SiteData.h"
#include "SitePageParts.h"

// The live site's pages as markup, before they are put into CP932
// (SiteData::addLivePages). Its search form is tkModel, posted to
// /TAKKEN/takkenKensaku.do; the result list stands inside that form, which the
// site fills again with what the search posted, and its links and page
// selectors submit it.
namespace SiteLivePages {

// The form tkModel, open, with slots for what a request posted (SiteLiveForm):
// "\x01text:NAME\x01" an input's value, "\x01radio:NAME:VALUE\x01" a radio's
// " checked", "\x01select:NAME\x01" a select's options. \x01 is no byte of
// CP932 text, so the slots stay as they are through the encoding.
QString formTemplate();
// The choices of the selects that formTemplate() has slots for, by name.
QList<QPair<QString, SitePageParts::Choices>> formChoices();

// The search page with @MESSAGE@ before the form and @FORM@ for the form
// and its end tag.
QString searchTemplate();
// What an incomplete search page shows in place of its form.
QString formMissing();
// The message of a search that found nothing.
QString noDataMessage();
// The result list of 2026 inside the form (@FORM@), with the placeholders
// of SitePages::resultTemplate2026.
QString resultTemplate();
// The 2026 row, but a minister's licence is shown as the bureaus that handle it.
QString resultRow(const SiteBroker &broker, const SiteOffice &office);

} // namespace SiteLivePages
