#pragma once

#include "extract/PageText.h"

#include <QString>

#include <optional>

// One office as a broker's office page lists it.
struct ListedOffice
{
    QString established; // 設置年月日
    // The address cell in its two parts, the postal code and the address
    // (width-normalised); without a "<br>" in the cell there are neither.
    bool addressSplit = false;
    QString postalCode;
    QString address;
    QString telephone;

    bool operator==(const ListedOffice &other) const
    {
        return established == other.established && addressSplit == other.addressSplit && postalCode == other.postalCode
            && address == other.address && telephone == other.telephone;
    }
};

// Finds the office named officeName on a broker's office page: the first
// office row (a "<th" line with its five lines below: name, kind, date,
// address, telephone) whose name cell is exactly that name. None when no row
// matches or the name is empty. Rows in the page's scripts and comments are
// none of its rows.
std::optional<ListedOffice> extractOffice(const CapturedPage &page, const QString &officeName);
