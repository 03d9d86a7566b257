// Reading the previous file of a refresh happens on the window's thread at
// Start: for 東京都's 26,906 rows it must take no more than a moment.

#include "crawl/HarvestRun.h"
#include "extract/BrokerFile.h"
#include "extract/CsvFile.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A broker list of `rows` rows with fields as long as the register's.
QByteArray brokerList(int rows)
{
    // The header comes without the extra columns, as do the rows from toList() below; both have to
    // agree or the list would not read back.
    QByteArray bytes = CsvFile::lineBytes(csvHeader());
    for (int k = 0; k < rows; ++k) {
        BrokerRow row;
        // Padding to six digits keeps the keys equally long and distinct: k = 42 gives 13000042,
        // and no key repeats before a million rows.
        row[Column::LicenseKey] = u"13%1"_s.arg(k, 6, 10, QLatin1Char('0'));
        row[Column::LicenseNumber] = u"東京都知事免許　(3)第%1号"_s.arg(k, 6, 10, QLatin1Char('0'));
        row[Column::Validity] = u"R05年04月27日からR10年04月26日まで"_s;
        row[Column::Kind] = u"法人"_s;
        row[Column::FirstLicence] = u"S40年04月26日"_s;
        row[Column::TradeName] = u"株式会社　見本不動産%1"_s.arg(k);
        row[Column::TradeNameReading] = u"ｶﾌﾞｼｷｶﾞｲｼﾔ　ﾐﾎﾝﾌﾄﾞｳｻﾝ"_s;
        row[Column::Representative] = u"見本　太郎"_s;
        row[Column::RepresentativeReading] = u"ﾐﾎﾝ　ﾀﾛｳ"_s;
        row[Column::OfficeName] = u"本店"_s;
        row[Column::OfficeEstablished] = u"平成10年4月1日"_s;
        row[Column::OfficePostalCode] = u"〒160-0023"_s;
        row[Column::OfficeAddress] = u"東京都新宿区西新宿2-8-1 見本ビル%1階"_s.arg(k % 40);
        row[Column::Telephone] = u"03-5321-1111"_s;
        row[Column::GuaranteeAssociation] = u"(公社)全国宅地建物取引業保証協会"_s;
        row[Column::Capital] = u"1,000万円"_s;
        row[Column::SideBusinesses] = u"建設業、賃貸業"_s;
        row[Column::Organisations] = u"(公社)全日本不動産協会"_s;
        row[Column::DetailAddress] = u"https://etsuran2.mlit.go.jp/TAKKEN/takkenKensaku.do?sv_licenseNo=13%1"_s.arg(k);
        bytes += CsvFile::lineBytes(row.toList());
    }
    return bytes;
}

void BM_ReadPreviousFile(benchmark::State &state)
{
    // Built once ahead of the loop, so that making the rows stays out of the measured time.
    const QByteArray bytes = brokerList(int(state.range(0)));
    for (auto _ : state) {
        BrokerFileReading reading = readBrokerList(bytes);
        // The return has to follow the skip: going on would move from an empty optional below.
        if (!reading.file) {
            state.SkipWithError("the generated list does not read back");
            return;
        }
        // A new refresh each time round, so that begin() starts from the same empty state; the
        // file is moved in, which keeps a copy of all its rows out of the figure.
        RunRefresh refresh;
        refresh.begin(std::move(*reading.file));
        benchmark::DoNotOptimize(refresh.rowsOf.size());
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    // Bytes over all iterations; the library divides them by the time to give a throughput.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadPreviousFile)->Arg(26906)->Unit(benchmark::kMillisecond);

} // namespace
