#pragma once

#include <QString>

#include <optional>

// The cells of a hit's row that the result list of today's layout is read
// for, each as the broker's row writes it: the licence number
// ("(17)第000001号", which the row's 免許番号 ends with), the trade name, the
// representative and the office's address (width-normalised).
struct ListedDetails
{
    QString licenseNumber;
    QString tradeName;
    QString representative;
    QString address;

    bool operator==(const ListedDetails &other) const
    {
        return licenseNumber == other.licenseNumber && tradeName == other.tradeName
            && representative == other.representative && address == other.address;
    }
};

// What the result list shows of a hit besides its key: the authority cell,
// the office that matched the search, and in today's layout the other cells.
struct HitSummary
{
    QString authority;
    QString officeName;
    std::optional<ListedDetails> details;

    bool operator==(const HitSummary &other) const
    {
        return authority == other.authority && officeName == other.officeName && details == other.details;
    }
};

// One row of the result list: a broker at one of its offices.
struct ListedHit
{
    QString key;
    HitSummary summary;
};
