#pragma once

// What the PROFIBUS and PROFINET description files share: the maker's data
// and device identifiers they present (placeholders of this project, kept in
// one place), and the reading of the gateway's data sizes from "ParGen.xml".

#include <QString>
#include <QStringList>

namespace fieldbus_identity {
inline const QString Company = QStringLiteral("Telvor Gateways");
inline const QString Street = QStringLiteral("Example Street 1");
inline const QString Town = QStringLiteral("00000 Example Town");
inline const QString Country = QStringLiteral("Example Province - Example Country");
inline const QString Telephone = QStringLiteral("+00 000 0000000");
inline const QString Fax = QStringLiteral("+00 000 0000001");
inline const QString EMail = QStringLiteral("support@example.invalid");
constexpr int PROFIBUS_Ident_Number = 0x0ABC;
constexpr int PROFINET_VendorID = 0x0FFF;
constexpr int PROFINET_DeviceID = 0x0001;
} // namespace fieldbus_identity

// The values of "ParGen.xml" the description files use. An element that is
// missing or not a whole number keeps the caller's value.
struct TParGen_Sizes {
    qint32 In = 0;
    qint32 Out = 0;
    QString Name; // PROFINET_NAME_STA; unchanged when missing
};

// Reads File_ParGen into `sizes`; a missing file leaves them as they are.
// False, with the reason, when the file is there but is not XML.
bool Read_ParGen_Sizes(TParGen_Sizes& sizes, QString& error);

// Saves the lines, each ended by CR LF; false with the platform's reason.
bool Save_Description_Lines(const QStringList& lines, const QString& path, bool utf8, QString& error);
