/*
 * Supplies the LoRa bands, the data-rate items of each band and the largest payload of each item,
 * and finds its way back from an item's text to its rate. All of it comes from one constant table,
 * and item texts are put together on demand from number, separator and description. The list and
 * payload functions take a band name and item text exactly as produced here. The functions for
 * stored texts are lenient about letter case and blanks, and their results are either a position
 * in the band's list or a data-rate number, which are not interchangeable.
 */
#include "app/shell/config/UParGenLoRaTables.h"

#include "platform/core/text/SysUtils.h"

#include <array>
#include <vector>

namespace {

// Descriptions of the data rates by number, one list per family of bands;
// nullptr where the family has no such data rate.
constexpr int DataRate_Count = 14;
using Descriptions = std::array<const char*, DataRate_Count>;

// The position in the list is the data-rate number, so an unused number needs its nullptr to keep
// later entries in place. AS923, EU868, KR920 and IN865 share this list.
constexpr Descriptions Common_Descriptions = {
    "LoRa: SF12/125kHz 250 [bit/s]", "LoRa: SF11/125kHz 440 [bit/s]", "LoRa: SF10/125kHz 980 [bit/s]",
    "LoRa: SF9/125kHz 1760 [bit/s]", "LoRa: SF8/125kHz 3125 [bit/s]", "LoRa: SF7/125kHz 5470 [bit/s]",
    "LoRa: SF7/250kHz 11000 [bit/s]", "FSK: 50kbps 50000 [bit/s]", nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr};

// Number 7 has no description here, and the AU915 rates skip it accordingly.
constexpr Descriptions AU915_Descriptions = {
    "LoRa: SF12/125kHz 250 [bit/s]", "LoRa: SF11/125kHz 440 [bit/s]", "LoRa: SF10/125kHz 980 [bit/s]",
    "LoRa: SF9/125kHz 1760 [bit/s]", "LoRa: SF8/125kHz 3125 [bit/s]", "LoRa: SF7/125kHz 5470 [bit/s]",
    "LoRa: SF8/500kHz 12500 [bit/s]", nullptr, "LoRa: SF12/500kHz 980 [bit/s]",
    "LoRa: SF11/500kHz 1760 [bit/s]", "LoRa: SF10/500kHz 3900 [bit/s]", "LoRa: SF9/500kHz 7000 [bit/s]",
    "LoRa: SF8/500kHz 12500 [bit/s]", "LoRa: SF7/500kHz 21900 [bit/s]"};

// Numbers 5 to 7 are empty, and neither US915 variant lists them.
constexpr Descriptions US915_Descriptions = {
    "LoRa: SF10/125kHz 980 [bit/s]", "LoRa: SF9/125kHz 1760 [bit/s]", "LoRa: SF8/125kHz 3125 [bit/s]",
    "LoRa: SF7/125kHz 5470 [bit/s]", "LoRa: SF8/500kHz 12500 [bit/s]", nullptr, nullptr, nullptr,
    "LoRa: SF12/500kHz 980 [bit/s]", "LoRa: SF11/500kHz 1760 [bit/s]", "LoRa: SF10/500kHz 3900 [bit/s]",
    "LoRa: SF9/500kHz 7000 [bit/s]", "LoRa: SF8/500kHz 12500 [bit/s]", "LoRa: SF7/500kHz 21900 [bit/s]"};

// One item of a band's list: the data-rate number, the characters between the
// number and the description, and the largest payload.
struct DataRate {
    // Used unchecked as the index into the band's descriptions, so it must be below DataRate_Count
    // and name an entry that is not nullptr.
    int number;
    const char* separator;
    quint8 maxPayload;
};

// Ties a band to its description list and its own choice of rates. Bands can share descriptions
// and still differ in payloads: rate 3 allows 123 in AS923 and 115 in EU868.
struct Band {
    const char* name;
    const Descriptions* descriptions;
    std::vector<DataRate> rates;
};

// These blanks and tabs are part of the item text. LoRa_Max_Payload compares them exactly, so
// changing one makes item texts kept from before miss their payload.
constexpr const char* Tab_Hyphen_Space = "\t- ";
constexpr const char* Space_Hyphen_Space = " - ";
constexpr const char* Space_Hyphen_Tab = " -\t";
constexpr const char* Spaces_Hyphen_Space = "  - ";
constexpr const char* Spaces_Hyphen_Tab = "  -\t";

// The seven bands in list order. US915 and its hybrid variant differ only in
// the separator of their first ten items.
const std::vector<Band>& Bands()
{
    // Built on the first call and constant from then on, which keeps the pointers handed out by
    // the find functions valid.
    static const std::vector<Band> bands = {
        {"AS923", &Common_Descriptions,
         {{0, Tab_Hyphen_Space, 59}, {1, Tab_Hyphen_Space, 59}, {2, Tab_Hyphen_Space, 59},
          {3, Tab_Hyphen_Space, 123}, {4, Tab_Hyphen_Space, 230}, {5, Tab_Hyphen_Space, 230},
          {6, Tab_Hyphen_Space, 230}, {7, Tab_Hyphen_Space, 230}}},
        {"AU915", &AU915_Descriptions,
         {{0, Spaces_Hyphen_Space, 51}, {1, Spaces_Hyphen_Space, 51}, {2, Spaces_Hyphen_Space, 51},
          {3, Spaces_Hyphen_Space, 115}, {4, Spaces_Hyphen_Space, 222}, {5, Spaces_Hyphen_Space, 222},
          {6, Spaces_Hyphen_Space, 222}, {8, Spaces_Hyphen_Space, 33}, {9, Spaces_Hyphen_Space, 109},
          {10, Space_Hyphen_Space, 222}, {11, Space_Hyphen_Space, 222}, {12, Space_Hyphen_Space, 222},
          {13, Space_Hyphen_Space, 222}}},
        {"EU868", &Common_Descriptions,
         {{0, Space_Hyphen_Tab, 51}, {1, Space_Hyphen_Tab, 51}, {2, Space_Hyphen_Tab, 51},
          {3, Space_Hyphen_Tab, 115}, {4, Space_Hyphen_Tab, 222}, {5, Space_Hyphen_Tab, 222},
          {6, Space_Hyphen_Space, 222}, {7, Space_Hyphen_Space, 222}}},
        {"KR920", &Common_Descriptions,
         {{0, Space_Hyphen_Space, 51}, {1, Space_Hyphen_Tab, 51}, {2, Space_Hyphen_Tab, 51},
          {3, Space_Hyphen_Tab, 115}, {4, Space_Hyphen_Tab, 222}, {5, Space_Hyphen_Tab, 222}}},
        {"IN865", &Common_Descriptions,
         {{0, Space_Hyphen_Space, 51}, {1, Space_Hyphen_Tab, 51}, {2, Space_Hyphen_Tab, 51},
          {3, Space_Hyphen_Tab, 115}, {4, Space_Hyphen_Tab, 222}, {5, Space_Hyphen_Tab, 222},
          {7, Space_Hyphen_Tab, 222}}},
        {"US915", &US915_Descriptions,
         {{0, Spaces_Hyphen_Tab, 11}, {1, Spaces_Hyphen_Tab, 53}, {2, Spaces_Hyphen_Tab, 125},
          {3, Spaces_Hyphen_Tab, 242}, {4, Spaces_Hyphen_Tab, 242}, {8, Spaces_Hyphen_Tab, 33},
          {9, Spaces_Hyphen_Tab, 109}, {10, Space_Hyphen_Space, 222}, {11, Space_Hyphen_Space, 222},
          {12, Space_Hyphen_Space, 222}, {13, Space_Hyphen_Space, 222}}},
        {"US915-Hybrid", &US915_Descriptions,
         {{0, Spaces_Hyphen_Space, 11}, {1, Spaces_Hyphen_Space, 53}, {2, Spaces_Hyphen_Space, 125},
          {3, Spaces_Hyphen_Space, 242}, {4, Spaces_Hyphen_Space, 242}, {8, Spaces_Hyphen_Space, 33},
          {9, Spaces_Hyphen_Space, 109}, {10, Space_Hyphen_Space, 222}, {11, Space_Hyphen_Space, 222},
          {12, Space_Hyphen_Space, 222}, {13, Space_Hyphen_Space, 222}}},
    };
    return bands;
}

// Exact and case-sensitive, for names that come from LoRa_RF_Bands; "eu868" is not found here but
// is by FindStoredBand.
const Band* FindBand(const QString& name)
{
    for (const Band& band : Bands())
        if (name == QLatin1String(band.name))
            return &band;
    return nullptr;
}

// The band a stored band text names, as the form selects it and the image
// codes it: trimmed, letter case ignored.
const Band* FindStoredBand(const QString& text)
{
    const QString name = Trim(text);
    for (const Band& band : Bands())
        if (name.compare(QLatin1String(band.name), Qt::CaseInsensitive) == 0)
            return &band;
    return nullptr;
}

// For rate 0 of KR920 this gives "0 - LoRa: SF12/125kHz 250 [bit/s]".
QString ItemText(const Band& band, const DataRate& rate)
{
    return QString::number(rate.number) + QLatin1String(rate.separator)
        + QLatin1String((*band.descriptions)[size_t(rate.number)]);
}

} // namespace

QStringList LoRa_RF_Bands()
{
    QStringList names;
    for (const Band& band : Bands())
        names << QLatin1String(band.name);
    return names;
}

// An unknown band gives an empty list. The items keep the table's order, which LoRa_DataRate_Index
// counts by.
QStringList LoRa_DataRate_Items(const QString& band)
{
    QStringList items;
    if (const Band* found = FindBand(band))
        for (const DataRate& rate : found->rates)
            items << ItemText(*found, rate);
    return items;
}

// Builds each item's text again and compares it whole, so the text must be one that
// LoRa_DataRate_Items gave for the same band. An unknown band or item gives 0, a value no listed
// rate has.
quint8 LoRa_Max_Payload(const QString& band, const QString& dataRateItem)
{
    if (const Band* found = FindBand(band))
        for (const DataRate& rate : found->rates)
            if (ItemText(*found, rate) == dataRateItem)
                return rate.maxPayload;
    return 0;
}

// Reads what stands before the first hyphen: "10 - LoRa: ..." gives 10. Text without a hyphen, or
// without a number before it, gives 0, which cannot be told apart from data rate 0.
int LoRa_DataRate_Number(const QString& text)
{
    const qsizetype dash = text.indexOf(u'-');
    // The trim takes off the blanks or tab that the separators put between number and hyphen.
    return dash < 0 ? 0 : StrToIntDef(Trim(text.left(dash)), 0);
}

namespace {

// A data-rate text as compared: trimmed, upper case, every run of blanks and
// tabs one blank, so that a separator retyped with spaces names its rate.
QString ComparedRate(const QString& text)
{
    return text.simplified().toUpper();
}

} // namespace

// Gives the position in the band's list, not the data-rate number: in US915 the item of rate 8 has
// index 5, because 5 to 7 are not listed. An unknown band or text gives -1.
int LoRa_DataRate_Index(const QString& band, const QString& text)
{
    const Band* found = FindStoredBand(band);
    if (!found)
        return -1;
    // Both sides go through the same normalising, so "0 - LoRa: ..." finds the EU868 item that is
    // written with a tab.
    const QString wanted = ComparedRate(text);
    for (size_t i = 0; i < found->rates.size(); ++i)
        if (ComparedRate(ItemText(*found, found->rates[i])) == wanted)
            return int(i);
    return -1;
}

// Gives the number of the rate a stored text names. Without a known band there is no list to check
// against, so the number is read from the text itself.
int LoRa_DataRate_Of(const QString& band, const QString& text)
{
    const Band* found = FindStoredBand(band);
    if (!found || found->rates.empty())
        return LoRa_DataRate_Number(text);
    const int index = LoRa_DataRate_Index(band, text);
    // In a known band an unmatched text falls back to the first rate, even if it begins with a
    // valid number: "5 - other" in EU868 gives 0. The check for an empty list above keeps this
    // access in range.
    return found->rates[size_t(index < 0 ? 0 : index)].number;
}
