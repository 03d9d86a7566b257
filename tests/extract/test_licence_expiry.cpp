/*
 * Runs licenceExpiry over one table of validity texts and compares the day it gives, written as
 * year/month/day in the western calendar, or an empty string. The era letter or name sets the base
 * year, and the day also has to lie within that era.
 */
#include "extract/LicenceExpiry.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The last day of a licence, from 免許有効期間 as either layout writes it;
// nothing where the value names no day of its era.
TEST(LicenceExpiry, TheLastDayOfEveryFormOrNothing)
{
    struct Case
    {
        const char *name;
        QString validity;
        // Empty where no last day can be told.
        QString expiry;
    };
    // The year is the era's base plus the number: R10 is 2018 + 10 = 2028, H31 is 1988 + 31 = 2019
    // and S63 is 1925 + 63 = 1988; 元年 counts as 1. A real date can still fail: 平成31年05月01日 would
    // be 2019/05/01, but Heisei ended the day before. The same day as 令和元年 is accepted. The first
    // day may be missing, but まで has to end the text, blanks aside.
    const Case cases[] = {
        // Today's layout.
        {"Reiwa2026", u"R05年04月27日からR10年04月26日まで"_s, u"2028/04/26"_s},
        {"Heisei2026", u"H26年04月01日からH31年03月31日まで"_s, u"2019/03/31"_s},
        {"Showa2026", u"S60年04月01日からS63年03月31日まで"_s, u"1988/03/31"_s},
        {"FullWidthLetterAndDigits2026", u"Ｒ０５年０４月２７日からＲ１０年０４月２６日まで"_s, u"2028/04/26"_s},
        {"NoLeadingZeros2026", u"R5年4月27日からR10年4月6日まで"_s, u"2028/04/06"_s},
        {"FirstYearAsOne2026", u"H26年05月01日からR01年05月01日まで"_s, u"2019/05/01"_s},
        // The design's layout.
        {"Reiwa", u"令和5年4月27日から令和10年4月26日まで"_s, u"2028/04/26"_s},
        {"Heisei", u"平成26年04月01日から平成31年04月30日まで"_s, u"2019/04/30"_s},
        {"Showa", u"昭和58年04月01日から昭和61年03月31日まで"_s, u"1986/03/31"_s},
        {"FullWidthDigits", u"令和５年４月２７日から令和１０年４月２６日まで"_s, u"2028/04/26"_s},
        {"Blanks", u"　令和5年4月27日から　令和 10年 4月 26日まで "_s, u"2028/04/26"_s},
        {"TheLastDayOfShowa", u"昭和61年01月08日から昭和64年01月07日まで"_s, u"1989/01/07"_s},
        {"TheFirstDayOfHeisei", u"昭和63年01月08日から平成元年01月08日まで"_s, u"1989/01/08"_s},
        {"TheFirstDayOfReiwa", u"平成28年05月01日から令和元年05月01日まで"_s, u"2019/05/01"_s},
        {"OnlyTheLastDay", u"令和10年4月26日まで"_s, u"2028/04/26"_s},
        // Nothing is guessed.
        {"Empty", QString(), QString()},
        {"Text", u"（免許取消）"_s, QString()},
        {"NoLastDay", u"令和5年4月27日から"_s, QString()},
        {"ADayNotSaidToBeTheLast", u"令和10年4月26日"_s, QString()},
        {"MoreBehindTheDay", u"令和5年4月27日から令和10年4月26日まで（更新中）"_s, QString()},
        {"February30", u"令和5年4月27日から令和10年02月30日まで"_s, QString()},
        {"Month13", u"R05年04月27日からR10年13月01日まで"_s, QString()},
        {"AfterHeiseiEnded", u"平成26年05月01日から平成31年05月01日まで"_s, QString()},
        {"AfterShowaEnded", u"昭和59年01月08日から昭和64年01月08日まで"_s, QString()},
        {"BeforeReiwaBegan", u"平成26年05月01日から令和元年04月30日まで"_s, QString()},
        {"BeforeHeiseiBegan", u"昭和59年01月07日から平成元年01月07日まで"_s, QString()},
        {"YearZero", u"R00年05月01日からR00年12月31日まで"_s, QString()},
        {"AnEraNotOfLicences", u"大正10年4月1日から大正15年3月31日まで"_s, QString()},
        {"WesternYear", u"2023年4月27日から2028年4月26日まで"_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(licenceExpiry(c.validity), c.expiry);
    }
}

} // namespace
