/*
 * Keeps the fault rules, picks the one that answers a request, and names pages and faults as text.
 * take() walks the rules in the order add() stored them and stops at the first with uses left
 * whose conditions all hold. Each pick spends a use, so the same request can be answered
 * differently the next time.
 */
#include "SiteFaults.h"

const char *pageName(SitePage page)
{
    switch (page) {
    case SitePage::Any:
        return "any";
    case SitePage::Search:
        return "search";
    case SitePage::Result:
        return "result";
    case SitePage::Office:
        return "office";
    case SitePage::Overview:
        return "overview";
    case SitePage::Other:
        return "other";
    }
    // Reached only by a value outside the enumeration; without a default label the compiler can
    // warn of an enumerator not handled above.
    return "?";
}

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return "None";
    case Fault::Delay:
        return "Delay";
    case Fault::Http500:
        return "Http500";
    case Fault::Http503:
        return "Http503";
    case Fault::Truncated:
        return "Truncated";
    case Fault::Dropped:
        return "Dropped";
    case Fault::ErrorPage:
        return "ErrorPage";
    case Fault::Incomplete:
        return "Incomplete";
    case Fault::GatewayTimeout:
        return "GatewayTimeout";
    case Fault::Rejected:
        return "Rejected";
    case Fault::Busy:
        return "Busy";
    case Fault::SearchFormAgain:
        return "SearchFormAgain";
    case Fault::ErrorPhraseInScript:
        return "ErrorPhraseInScript";
    case Fault::NoData:
        return "NoData";
    case Fault::ZeroHits:
        return "ZeroHits";
    case Fault::RowsOnOneLine:
        return "RowsOnOneLine";
    case Fault::CommentedOutScript:
        return "CommentedOutScript";
    case Fault::SessionEnded:
        return "SessionEnded";
    case Fault::PageBefore:
        return "PageBefore";
    }
    return "?";
}

// Zero times stores nothing; a negative count such as Always never runs out.
void FaultTable::add(const FaultMatch &match, Fault fault, int times)
{
    if (times != 0)
        m_rules.append({match, fault, times});
}

// A condition left at its default passes. A set prefecture fails a request that carries no
// prefecture codes.
bool FaultTable::matches(const FaultMatch &match, const RequestFacts &request)
{
    if (match.page != SitePage::Any && match.page != request.page)
        return false;
    if (!match.licenseKey.isEmpty() && match.licenseKey != request.licenseKey)
        return false;
    if (!match.prefectureCode.isEmpty() && !request.prefectureCodes.contains(match.prefectureCode))
        return false;
    if (match.resultPage > 0 && match.resultPage != request.resultPage)
        return false;
    return match.requestNumber <= 0 || match.requestNumber == request.number;
}

Fault FaultTable::take(const RequestFacts &request)
{
    for (Rule &rule : m_rules) {
        if (rule.usesLeft == 0 || !matches(rule.match, request))
            continue;
        // A rule added with 2 answers two matching requests, then stays in the list at 0 and is
        // skipped, letting later rules through.
        if (rule.usesLeft > 0)
            --rule.usesLeft;
        return rule.fault;
    }
    return Fault::None;
}
