#include "ServingTime.h"

#include "extract/SiteAddresses.h"

#include <QUrl>

#include <httplib.h>

#include <chrono>
#include <thread>

namespace {

// Asked for the way the browser asks, the site compresses its answer.
const httplib::Headers browserHeaders{{"Accept-Encoding", "gzip, deflate, br"}};

const char formType[] = "application/x-www-form-urlencoded";

// Milliseconds for one request, or a negative number when it failed.
template <typename Request>
double timed(Request request)
{
    const auto begin = std::chrono::steady_clock::now();
    const auto result = request();
    const auto end = std::chrono::steady_clock::now();
    if (!result || result->status != 200)
        return -1;
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

struct Average
{
    double sum = 0;
    int count = 0;

    void add(double ms)
    {
        if (ms >= 0) {
            sum += ms;
            ++count;
        }
    }
    double value() const { return count > 0 ? sum / count : 0; }
};

// The conditions of the search, as the form sends them in either layout.
std::string searchFields(int pageSize)
{
    return "rdoSelectName=kana&comNameKanaOnly=&comNameKanjiOnly=&licenseNoKbn=&licenseNoFrom=&licenseNoTo=&kenCode="
        + BenchPrefecture.toStdString() + "&sortValue=1&rdoSelectSort=asc&dispCount=" + std::to_string(pageSize);
}

// The list's form posted to a broker's page, as its detail link sends it.
std::string detailFormBody(int pageSize, const QString &key)
{
    return searchFields(pageSize) + "&CMD=&sv_licenseNo=" + key.toStdString();
}

// The site's pages as the program asks for them, from the addresses it
// uses itself, and the session the live site wants with each.
class Pages
{
public:
    Pages(const QString &baseAddress, BenchLayout layout)
        : m_layout(layout)
        , m_addresses(layout == BenchLayout::Live ? SiteAddresses::live(baseAddress)
                                                  : SiteAddresses::design(baseAddress))
        , m_client(QUrl(baseAddress).host().toStdString(), QUrl(baseAddress).port())
    {
        // A browser keeps its connection to the site open between pages.
        m_client.set_keep_alive(true);
        m_client.set_decompress(false);
    }

    // The search page; on the live site it opens the session the other pages need.
    double search()
    {
        return timed([&] {
            auto result = m_client.Get(path(m_addresses.searchPage()), browserHeaders);
            if (result && result->has_header("Set-Cookie")) {
                const std::string cookie = result->get_header_value("Set-Cookie");
                m_session = cookie.substr(0, cookie.find(';'));
            }
            return result;
        });
    }

    double result(int pageSize, int page)
    {
        return timed([&] {
            return m_client.Post(path(m_addresses.searchPage()), headers(), searchFormBody(m_layout, pageSize, page),
                                 formType);
        });
    }

    double detail(bool office, const QString &key, int pageSize)
    {
        if (m_addresses.details == DetailRequest::Get) {
            const QString address = office ? m_addresses.officePage(key) : m_addresses.overviewPage(key);
            return timed([&] { return m_client.Get(path(address, true), headers()); });
        }
        const QString action = office ? m_addresses.officeAction() : m_addresses.overviewAction();
        return timed([&] { return m_client.Post(path(action), headers(), detailFormBody(pageSize, key), formType); });
    }

private:
    static std::string path(const QString &address, bool withQuery = false)
    {
        const QUrl url(address);
        return (withQuery ? url.path() + QLatin1Char('?') + url.query(QUrl::FullyEncoded) : url.path()).toStdString();
    }

    httplib::Headers headers() const
    {
        httplib::Headers sent = browserHeaders;
        if (!m_session.empty())
            sent.emplace("Cookie", m_session);
        return sent;
    }

    BenchLayout m_layout;
    SiteAddresses m_addresses;
    httplib::Client m_client;
    std::string m_session;
};

} // namespace

std::string searchFormBody(BenchLayout layout, int pageSize, int page)
{
    if (layout == BenchLayout::Design)
        return searchFields(pageSize) + "&pageNo=" + std::to_string(page);
    if (page <= 1)
        return searchFields(pageSize) + "&CMD=&sv_licenseNo=";
    return searchFields(pageSize) + "&CMD=selectPage&pageListNo1=" + std::to_string(page) + "&sv_licenseNo=";
}

int largePageRows(int hits, int pageSize)
{
    return qMax(1, qMin(hits, pageSize));
}

int smallPageRows(int largeRows)
{
    return largeRows > 50 ? 50 : qMax(1, largeRows / 5);
}

double ServingTime::perRowMs() const
{
    // Two sizes measured a few times each: noise can tilt a line that is
    // flat, never downwards in earnest.
    if (largeRows <= smallRows)
        return 0;
    return qMax(0.0, (largeMs - smallMs) / (largeRows - smallRows));
}

ServingTime measureServingTime(const QString &baseAddress, BenchLayout layout, const SiteList &list, int pageSize,
                               int pauseMs)
{
    Pages pages(baseAddress, layout);
    const auto pause = [pauseMs] { std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs)); };
    Average office;
    Average overview;
    Average search;
    int brokers = 0;
    // A session from the search page for each broker, as the live site's
    // sessions may end after a few requests when its habits are on.
    for (const QString &key : list.sampleKeys) {
        pause();
        search.add(pages.search());
        pause();
        const double officeMs = pages.detail(true, key, pageSize);
        pause();
        const double overviewMs = pages.detail(false, key, pageSize);
        if (officeMs < 0 || overviewMs < 0)
            continue;
        office.add(officeMs);
        overview.add(overviewMs);
        ++brokers;
    }

    const int large = largePageRows(list.hits, pageSize);
    const int small = smallPageRows(large);
    // Full pages only, spread over the list, so that the page measured holds the rows it is taken for.
    const int fullPages = qMax(1, list.hits / large);
    Average result;
    Average smallResult;
    for (int i = 0; i < 5; ++i) {
        pause();
        search.add(pages.search());
        pause();
        result.add(pages.result(large, 1 + i * fullPages / 5));
        pause();
        smallResult.add(pages.result(small, 1));
    }
    ServingTime time;
    time.searchMs = search.value();
    time.resultMs = result.value();
    time.officeMs = office.value();
    time.overviewMs = overview.value();
    time.brokersSampled = brokers;
    time.smallRows = small;
    time.smallMs = smallResult.value();
    time.largeRows = large;
    time.largeMs = result.value();
    return time;
}
