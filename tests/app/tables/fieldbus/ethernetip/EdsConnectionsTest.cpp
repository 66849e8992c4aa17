// The reader of an EDS file's "[Connection Manager]" section: which entries
// become connections, with which names, path values and header formats, and
// how comments and lines spread over several text lines are taken.

#include "app/tables/fieldbus/ethernetip/EdsConnections.h"

#include <gtest/gtest.h>

namespace {

// Fields are split at commas: the second holds the parameters with the header formats, the 13th
// the name, the 14th the help and the 15th the path. The tests build variants by replacing pieces
// of this text, such as "Owner" or the whole path. A replace that finds no match changes nothing
// and gives no error, so an edit here must keep those pieces or change the tests along with them.
const QString Entry = QStringLiteral(
    "Connection1 = 0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , , \"Owner\", \"\", \"20 04 24 01 2C 64 2C 65\";");

// A connection as the chooser shows it: name, help, instance and point of
// each direction, then both header formats.
struct Expected {
    // Name and help are compared with their surrounding quotes and with escapes as they stand in
    // the file, so an empty help is two quote characters, not an empty string.
    QString name;
    QString help;
    // O > T stands first here, as in the path; the grid of the editor shows T > O first.
    quint32 instanceOT, pointOT, instanceTO, pointTO;
    int headerOT, headerTO;
};

QList<TConnData> Read(const QStringList& section)
{
    // The lines under test follow directly after the section's heading. The [Device] section in
    // front makes the reader pass over a foreign section first.
    return Read_EDS_Connections(QStringList{"[Device]", "VendCode = 1;", "[Connection Manager]"} + section);
}

void ExpectOne(const QStringList& section, const Expected& e, const char* why)
{
    const QList<TConnData> found = Read(section);
    // A failed ASSERT leaves just this helper, so found[0] is never read from an empty list, and
    // the caller's loop still runs the remaining cases.
    ASSERT_EQ(found.size(), 1) << why;
    const TConnData& c = found[0];
    EXPECT_EQ(c.ConnIndex, 1) << why;
    EXPECT_EQ(c.ConnName, e.name) << why;
    EXPECT_EQ(c.HelpStr, e.help) << why;
    EXPECT_EQ(c.InstanceOT, e.instanceOT) << why;
    EXPECT_EQ(c.ConnPointOT, e.pointOT) << why;
    EXPECT_EQ(c.InstanceTO, e.instanceTO) << why;
    EXPECT_EQ(c.ConnPointTO, e.pointTO) << why;
    EXPECT_EQ(c.DimHeaderOT, e.headerOT) << why;
    EXPECT_EQ(c.DimHeaderTO, e.headerTO) << why;
    // A decoded connection has class 0, while a fresh record starts with 4, so this also shows
    // that decoding sets the field.
    EXPECT_EQ(c.NumClass, 0) << why;
}

QString WithPath(const QString& path)
{
    // QString::replace works in place, so it needs a copy of the constant entry.
    QString entry = Entry;
    return entry.replace(QStringLiteral("20 04 24 01 2C 64 2C 65"), path);
}

TEST(EdsConnections, DecodesEntriesOfTheSection)
{
    // What the unchanged entry gives. The header formats come from 0x44640405: the third hex digit
    // from the right is O > T, here 4, and the fourth is T > O, here 0. With 0x44643205 the same
    // digits give 2 and 3.
    const Expected owner{"\"Owner\"", "\"\"", 1, 100, 1, 101, 4, 0};
    // With point segments (2C, 2D, 2E) in the path, the first one is O > T and the second T > O; a
    // lone one serves both. Without them, the first instance segment is the configuration and the
    // following ones are the points: 24 97 24 64 24 65 gives instance 151 and points 100 and 101.
    // A segment has to be stepped over with its whole value, or a value byte 2C would pass for a
    // new point segment.
    const struct {
        // Several strings are several text lines of one entry. They are joined with a blank:
        // without it, a line ending in 01 and the next starting with 2C would give the piece 012C,
        // which is no byte and would be dropped.
        QStringList section;
        // Wide values are read low byte first after a pad byte: 25 00 96 00 is 0x0096 = 150, 25 00
        // 2C 01 is 0x012C = 300, and 26 00 64 00 01 00 is 0x00010064 = 65636.
        Expected expected;
        // A data segment gives its length in words: 80 02 covers the four bytes after it, so the
        // 2C 2C 24 24 there name neither point nor instance. The long path has nine bytes and then
        // 1200 zeros, and the zeros after the second point must not disturb the result.
        const char* why;
    } cases[] = {
        {{Entry}, owner, "one entry on one line"},
        {{QString(Entry).replace("0x44640405", "0x44643205")}, {"\"Owner\"", "\"\"", 1, 100, 1, 101, 2, 3},
         "header formats from the parameters"},
        {{WithPath("20 04 25 00 96 00 2C 64 2C 65")}, {"\"Owner\"", "\"\"", 150, 100, 150, 101, 4, 0},
         "a 16-bit instance segment reads low byte first"},
        {{WithPath("20 04 25 00 03 03 2D 00 02 03 2D 00 01 03")}, {"\"Owner\"", "\"\"", 771, 770, 771, 769, 4, 0},
         "16-bit connection points read low byte first"},
        {{WithPath("20 04 26 00 01 00 01 00 2E 00 00 00 02 00 2C 65")},
         {"\"Owner\"", "\"\"", 65537, 131072, 65537, 101, 4, 0}, "32-bit segments"},
        {{WithPath("20 04 24 01 2C 65")}, {"\"Owner\"", "\"\"", 1, 101, 1, 101, 4, 0},
         "one connection point serves both directions"},
        {{WithPath("20 04 24 01 2C 64 2C 65 00 " + QString(1200 * 3, u' ').replace("   ", "00 "))},
         {"\"Owner\"", "\"\"", 1, 100, 1, 101, 4, 0}, "a path of more than 1001 bytes"},
        {{WithPath("20 04 24 01 zz 012C 2C 64 2C 65")}, {"\"Owner\"", "\"\"", 1, 100, 1, 101, 4, 0},
         "pieces that are no byte are skipped"},
        {{WithPath("20 04 24 05 2C 64 24 07 2C 65")}, {"\"Owner\"", "\"\"", 5, 100, 7, 101, 4, 0},
         "a second instance segment for the T > O direction"},
        {{WithPath("20 04 2C 64 2C 65")}, {"\"Owner\"", "\"\"", 1, 100, 1, 101, 4, 0},
         "no instance segment gives instance 1"},
        {{WithPath("20 04 24 97 24 64")}, {"\"Owner\"", "\"\"", 151, 100, 151, 100, 4, 0},
         "an instance segment after the configuration instance names the point"},
        {{WithPath("20 04 24 97 24 64 24 65")}, {"\"Owner\"", "\"\"", 151, 100, 151, 101, 4, 0},
         "two instance segments as points: O > T, then T > O"},
        {{WithPath("20 04 25 00 97 00 25 00 64 00 25 00 65 00")}, {"\"Owner\"", "\"\"", 151, 100, 151, 101, 4, 0},
         "16-bit instance segments as points"},
        {{WithPath("20 04 26 00 97 00 00 00 26 00 64 00 01 00 24 65")},
         {"\"Owner\"", "\"\"", 151, 65636, 151, 101, 4, 0}, "32-bit instance segments as points"},
        {{WithPath("20 04 24 97 24 64 2C 65")}, {"\"Owner\"", "\"\"", 151, 101, 151, 101, 4, 0},
         "a point segment after the configuration instance keeps its reading"},
        {{WithPath("20 04 24 97 24 2C 24 65")}, {"\"Owner\"", "\"\"", 151, 44, 151, 101, 4, 0},
         "an 8-bit point 44 is a value, not a point segment"},
        {{WithPath("20 04 24 97 24 2D 24 2E")}, {"\"Owner\"", "\"\"", 151, 45, 151, 46, 4, 0},
         "8-bit points 45 and 46"},
        {{WithPath("20 04 24 2C 2C 2D 2C 2E")}, {"\"Owner\"", "\"\"", 44, 45, 44, 46, 4, 0},
         "a configuration instance 44 before point segments"},
        {{WithPath("20 04 24 97 25 00 2C 01")}, {"\"Owner\"", "\"\"", 151, 300, 151, 300, 4, 0},
         "a 16-bit point 300 holds the byte 2C"},
        {{WithPath("20 04 24 97 25 00 2C 02 25 00 2C 2C")}, {"\"Owner\"", "\"\"", 151, 556, 151, 11308, 4, 0},
         "16-bit points 556 and 11308"},
        {{WithPath("20 04 24 01 2D 00 2C 2C 2D 00 24 2E")}, {"\"Owner\"", "\"\"", 1, 11308, 1, 11812, 4, 0},
         "16-bit point segments holding 2C and 24 bytes"},
        {{WithPath("20 04 24 97 26 00 2C 2D 2E 24 26 00 24 2C 00 2D")},
         {"\"Owner\"", "\"\"", 151, 0x242E2D2C, 151, 0x2D002C24, 4, 0}, "32-bit points of segment-like bytes"},
        {{WithPath("20 04 24 01 2E 00 2C 00 00 00 24 02 2C 2E")}, {"\"Owner\"", "\"\"", 1, 44, 2, 46, 4, 0},
         "a 32-bit point, then a T > O instance and its point"},
        {{WithPath("20 04 24 01 30 2C 2C 64 20 2C 2C 65")}, {"\"Owner\"", "\"\"", 1, 100, 1, 101, 4, 0},
         "attribute and class segments between the points are stepped over"},
        {{WithPath("20 04 24 01 2C 64 2C 65 2D 00")}, owner, "a segment cut short after the points is not read"},
        {{WithPath("20 04 24 97 24 64 80 02 2C 2C 24 24")}, {"\"Owner\"", "\"\"", 151, 100, 151, 100, 4, 0},
         "the words of a data segment are data"},
        {{"Connection1 = 0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , , \"Owner\", \"\", \"20 04 24 01",
          "2C 64 2C 65\";"},
         owner, "an entry split after 24 01 is joined with a blank"},
        {{"Connection1 = 0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , ,", "\"Owner Connection\", \"\",",
          "\"20 04 24 01 2C 64 2C 65\";"},
         {"\"Owner Connection\"", "\"\"", 1, 100, 1, 101, 4, 0}, "a name holding Connection on a continuation line"},
        {{QString(Entry).replace("\"Owner\"", "\"Own$er\"")}, {"\"Own$er\"", "\"\"", 1, 100, 1, 101, 4, 0},
         "a $ inside quotes is no comment"},
        {{QString(Entry).replace("\"Owner\"", "\"Owner, main\"")}, {"\"Owner, main\"", "\"\"", 1, 100, 1, 101, 4, 0},
         "a comma inside quotes keeps the fields in place"},
        {{"Object_Name = \"Connection Manager Object\";", Entry + " $ the exclusive owner"}, owner,
         "keys before the first entry and comments give nothing"},
        {{"connection1=" + Entry.mid(Entry.indexOf('=') + 1)}, owner, "the keyword in any case, no blanks"},
        // A string escapes its quote as \" and its backslash as \\.
        {{QString(Entry).replace("\"Owner\"", "\"Valve 1/2\\\" main\"")},
         {"\"Valve 1/2\\\" main\"", "\"\"", 1, 100, 1, 101, 4, 0}, "one escaped quote in a name"},
        {{QString(Entry).replace("\"Owner\"", "\"Valve \\\"A\\\", main\"")},
         {"\"Valve \\\"A\\\", main\"", "\"\"", 1, 100, 1, 101, 4, 0}, "two escaped quotes and a comma in a name"},
        {{QString(Entry).replace(", \"\",", ", \"Valve 1/2\\\" main; $5\",")},
         {"\"Owner\"", "\"Valve 1/2\\\" main; $5\"", 1, 100, 1, 101, 4, 0},
         "one escaped quote, a semicolon and a $ in a help string"},
        {{QString(Entry).replace(", \"\",", ", \"1/2\\\" or 3/4\\\"\",")},
         {"\"Owner\"", "\"1/2\\\" or 3/4\\\"\"", 1, 100, 1, 101, 4, 0}, "two escaped quotes in a help string"},
        {{QString(Entry).replace("\"Owner\"", "\"C:\\\\\"")}, {"\"C:\\\\\"", "\"\"", 1, 100, 1, 101, 4, 0},
         "an escaped backslash before the closing quote"},
        {{QString(Entry).replace("\"Owner\"", "\"Valve 1/2\\\" main\"") + " $ the 1/2\\\" owner, \"x\""},
         {"\"Valve 1/2\\\" main\"", "\"\"", 1, 100, 1, 101, 4, 0},
         "a comment with an escaped quote after a name with one"},
        {{"$ valve 1/2\\\" \"main\"", Entry + " $ 1/2\\\"\\\" valves"}, owner, "comments holding escaped quotes"},
        {{"Connection1", "=", Entry.mid(Entry.indexOf('=') + 1)}, owner, "the keyword, its = and the fields on three lines"},
        {{"Connection1", Entry.mid(Entry.indexOf('='))}, owner, "the keyword on one line, = and the fields on the next"},
        {{"Connection1 $ exclusive owner", "= 0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , , \"Owner\",",
          "\"\", \"20 04 24 01 2C 64 2C 65\";"},
         owner, "the keyword with a comment, then = and the fields over two lines"},
    };
    for (const auto& c : cases)
        ExpectOne(c.section, c.expected, c.why);
}

TEST(EdsConnections, EntriesThatYieldNoConnection)
{
    // Here the section heading is part of the case, because some cases move or end the section.
    // The bad paths mark the limits of the accepted ones. A segment cut short costs the connection
    // while a point is still being looked for, but is ignored once both are found. A piece such as
    // zz is skipped, whereas a parameter without a known default drops the entry.
    const struct {
        QStringList lines;
        const char* why;
    } cases[] = {
        {{"[Connection Manager]", WithPath("20 04 24 01 2C")}, "under 6 path bytes"},
        {{"[Connection Manager]", WithPath("21 04 24 01 2C 64 2C 65")}, "no leading class segment"},
        {{"[Connection Manager]", WithPath("20 04 24 01 2C 64 24 07")}, "a T > O instance without a point"},
        {{"[Connection Manager]", WithPath("20 04 24 01 2C 64 2D 00 07")}, "a 16-bit point cut short"},
        {{"[Connection Manager]", WithPath("20 04 24 01 2C [Param9] 2C 65")}, "a parameter the file has not"},
        {{"[Connection Manager]", WithPath("20 04 26 01 2C 64")}, "a 32-bit instance segment cut short"},
        {{"[Connection Manager]", WithPath("20 04 24 01 99 98")}, "no connection point segment"},
        {{"[Connection Manager]", WithPath("20 04 99 98 24 64")}, "instance segments without a configuration instance"},
        {{"[Connection Manager]", WithPath("20 04 24 97 24 64 25 00 65")}, "a 16-bit T > O instance point cut short"},
        {{"[Connection Manager]", WithPath("20 04 24 01 2C 64 2D 00")}, "a 16-bit segment cut after its pad byte"},
        {{"[Connection Manager]", WithPath("20 04 24 01 2C 64 2E 00")}, "a 32-bit segment cut after its pad byte"},
        {{"[Connection Manager]", WithPath("20 04 24 01 2C 64 2E 00 65 00 00")}, "a 32-bit point one byte short"},
        {{"[Connection Manager]", WithPath("20 04 24 97 24 64 25 00")}, "a 16-bit instance cut after its pad byte"},
        {{"[Connection Manager]", WithPath("20 04 25 00 97 00")}, "a path ending after the configuration instance"},
        {{"[Connection Manager]", WithPath("20 04 24 97 00 00")}, "a configuration instance followed by no segment"},
        {{"[Connection Manager]", WithPath("20 04 24 97 99 2C 64")}, "a point behind a segment of unknown length"},
        {{"[Connection Manager]", WithPath("20 04 24 01 2C 64 99 2C 65")},
         "a T > O point behind a segment of unknown length"},
        {{"[Connection Manager]", WithPath("20 04 24 01 80 03 2C 64 2C 65")}, "points inside a data segment"},
        {{"[Device]", Entry}, "an entry outside the section"},
        {{"[Connection Manager]", "[Other]", Entry}, "an entry after the section ended"},
        {{"[Connection Manager]", "Connection1 = 0x1, 0x2;"}, "too few fields"},
        {{}, "no lines at all"},
    };
    // A refused entry leaves no partly filled record behind: the list has to be empty.
    for (const auto& c : cases)
        EXPECT_TRUE(Read_EDS_Connections(c.lines).isEmpty()) << c.why;
}

// Every point value, whatever its bytes look like, comes back as itself in
// both directions and in their order, by point segments and by instance
// segments alike.
TEST(EdsConnections, EveryEightAndSixteenBitPointComesBack)
{
    // The text starts after the keyword and its =, since Decode_Connection_Entry takes the fields
    // alone. It stops inside the open quotes of the path, right after the class segment; each
    // round adds the rest and the closing quote.
    const QString head = QStringLiteral("0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , , \"C\", \"\", \"20 04 ");
    QStringList hex;
    // Two-digit strings for 0 to 255, so that building some 130,000 paths does not format each
    // byte anew. The index is the value: hex[44] is "2c".
    for (int b = 0; b < 256; ++b)
        hex << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    const auto bytes = [&](quint32 value, int width) {
        // For two bytes the low one goes first: 300 = 0x012C becomes "2c 01". The value must fit
        // the width, or the index runs past the list.
        return width == 1 ? hex[value] : hex[value & 0xFF] + u' ' + hex[value >> 8];
    };
    const struct {
        QString segment; // the segment byte and its pad
        int width;
        // Point segments follow instance 1. Instance segments used as points need a configuration
        // instance in front, here 0x97 = 151, or the first point would be taken for it.
        QString configuration;
        quint32 instance;
    } shapes[] = {
        {"2C ", 1, "24 01 ", 1}, {"24 ", 1, "24 97 ", 151}, {"2D 00 ", 2, "24 01 ", 1}, {"25 00 ", 2, "25 00 97 00 ", 151},
    };
    for (const auto& shape : shapes) {
        // The highest value of the width: 255 for one byte, 65535 for two.
        const quint32 top = (1u << (8 * shape.width)) - 1;
        int wrong = 0;
        // Five failures end a shape, so a broken decoder does not print a report for each of 65536
        // values.
        for (quint32 v = 0; v <= top && wrong < 5; ++v) {
            // The second point mirrors the first: 100 pairs with 155 in one byte. As top is odd,
            // the two are never equal, so swapped directions or one point used twice cannot go
            // unnoticed.
            const quint32 other = top - v;
            const QString path = shape.configuration + shape.segment + bytes(v, shape.width) + u' ' + shape.segment
                               + bytes(other, shape.width);
            TConnData data;
            const bool decoded = Decode_Connection_Entry(head + path + QStringLiteral("\";"), data);
            // Instances are compared too, as a point mistaken for an instance could leave the
            // points right.
            if (decoded && data.ConnPointOT == v && data.ConnPointTO == other && data.InstanceOT == shape.instance
                && data.InstanceTO == shape.instance)
                continue;
            ++wrong;
            ADD_FAILURE() << path.toStdString() << " gives " << decoded << " " << data.InstanceOT << "/"
                          << data.ConnPointOT << "/" << data.InstanceTO << "/" << data.ConnPointTO;
        }
    }
}

TEST(EdsConnections, NumbersConnectionsInTheOrderFound)
{
    // The second entry has a path of a single byte and is dropped without using up a number.
    // Connection3 therefore gets index 2: the index counts the connections found and does not
    // repeat the number in the keyword.
    const QList<TConnData> found = Read_EDS_Connections(
        {"[Connection Manager]", Entry, WithPath("20"), QString(Entry).replace("Connection1", "Connection3")
                                                            .replace("\"Owner\"", "\"Listen\""),
         "[Assembly]", "Assem1 = \"In\";"});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].ConnIndex, 1);
    EXPECT_EQ(found[1].ConnIndex, 2);
    EXPECT_EQ(found[1].ConnName, "\"Listen\"");
}

// Real files name parameters in their paths: the default of the parameter
// stands in for the value of its segment.
TEST(EdsConnections, PathsNamingParametersTakeTheirDefaults)
{
    // The default is the 12th field. The lines cover its awkward places: an entry starting below
    // its keyword, a comma inside a quoted name, a default on a line of its own, and an Enum6 that
    // must not be taken for Param6. Param8 and Param9 hold 44 and 11308, whose bytes look like
    // point segments (2C and 2C 2C).
    const QStringList params{
        "[Params]",
        "Param5 =",
        "  0, ,, 0x0000, 0xC7, 2, \"T->O point, input\", \"\", \"\", 0, 255, 101, ,,,, ,,,, ;",
        "Param6 = 0,,,0x0000,0xC7,2,\"O->T point\",\"\",\"\",0,255,",
        "  0x64,,,,,,,,,;  $ default on its own line",
        "Enum6 = 100, \"Output\";",
        "Param7 = 0,,,0,0xC8,4,\"Wide\",\"\",\"\",0,0xFFFFFFFF,70000;",
        "Param8 = 0,,,0,0xC7,2,\"Like a point segment\",\"\",\"\",0,255,0x2C;",
        "Param9 = 0,,,0,0xC7,2,\"Two such bytes\",\"\",\"\",0,65535,11308;",
    };
    const struct {
        QString path;
        // When false, the numbers after it are placeholders and are not compared.
        bool listed;
        quint32 instanceOT, pointOT, pointTO;
        const char* why;
    } cases[] = {
        {"20 04 24 01 2C [Param6] 2C [Param5]", true, 1, 100, 101, "8-bit points from parameters"},
        {"20 04 24 01 2C [param6] 2c [PARAM5]", true, 1, 100, 101, "names and bytes in any case"},
        {"20 04 25 00 [Param7] 2C 64 2C 65", false, 0, 0, 0, "a 16-bit segment holds no 70000"},
        {"20 04 26 00 [Param7] 2C 64 2C 65", true, 70000, 100, 101, "a 32-bit instance from a parameter"},
        {"20 04 24 [Param7] 2C 64 2C 65", false, 0, 0, 0, "an 8-bit segment holds no 70000"},
        {"20 04 24 97 24 [Param8] 25 00 [Param9]", true, 151, 44, 11308, "instance points 44 and 11308 from parameters"},
        {"20 04 24 01 2D 00 [Param9] 2C [Param8]", true, 1, 11308, 44, "point segments holding 11308 and 44"},
        {"20 04 24 01 2D [Param9] 2C 65 2C 66", false, 0, 0, 0, "a parameter in the place of a pad byte"},
    };
    for (const auto& c : cases) {
        // The parameters stand after the connections that use them, so the defaults have to be
        // known before any path is decoded, whatever the order of the sections.
        const QList<TConnData> found = Read_EDS_Connections(
            QStringList{"[Connection Manager]", WithPath(c.path)} + params);
        ASSERT_EQ(found.size(), c.listed ? 1 : 0) << c.why;
        // Nothing was found, as the case wants, so there is no first element to look at.
        if (!c.listed)
            continue;
        EXPECT_EQ(found[0].InstanceOT, c.instanceOT) << c.why;
        EXPECT_EQ(found[0].ConnPointOT, c.pointOT) << c.why;
        EXPECT_EQ(found[0].ConnPointTO, c.pointTO) << c.why;
    }
    const TEdsParamDefaults defaults = Read_EDS_Param_Defaults(params);
    // Keys are the numbers from the keywords. Values may be decimal or hexadecimal in the file:
    // 0x64 is read as 100 and 0x2C as 44.
    EXPECT_EQ(defaults, (TEdsParamDefaults{{5, 101}, {6, 100}, {7, 70000}, {8, 44}, {9, 11308}}));
}

// A section's name between its brackets, blanks around it or not: the
// section; another name is another section.
TEST(EdsConnections, SectionNamesWithBlanksInsideTheBrackets)
{
    // The path below needs this default for its O > T point. If the parameter section is not
    // recognised, the connection disappears, so one count checks both headings.
    const QStringList params{"Param6 = 0,,,0x0000,0xC7,2,\"O->T point\",\"\",\"\",0,255,100;"};
    const struct {
        QString connections;
        QString params;
        // Blanks next to the brackets do not matter, but blanks within the name do: two between
        // its words make it another name.
        int found;
        quint32 pointOT;
        const char* why;
    } cases[] = {
        {"[Connection Manager]", "[Params]", 1, 100, "no blanks"},
        {"[ Connection Manager ]", "[ Params ]", 1, 100, "a blank on each side"},
        {"[\tConnection Manager  ]  $ connections", "[Params ]", 1, 100, "a tab, blanks and a comment"},
        {"[ Connection Manager ]", "[ Param ]", 0, 0, "the parameters under another name: no point"},
        {"[ Connection Managers ]", "[Params]", 0, 0, "another section"},
        {"[Connection  Manager]", "[Params]", 0, 0, "two blanks inside the name"},
    };
    for (const auto& c : cases) {
        const QList<TConnData> found = Read_EDS_Connections(
            QStringList{"[Device]", "VendCode = 1;", c.connections, WithPath("20 04 24 01 2C [Param6] 2C 65"),
                        c.params} + params);
        ASSERT_EQ(found.size(), c.found) << c.why;
        if (c.found)
            EXPECT_EQ(found[0].ConnPointOT, c.pointOT) << c.why;
    }
}

TEST(EdsConnections, ParametersWithTheTopBitSetKeepTheirFormats)
{
    TConnData data;
    // 0x84643205 is above the largest signed 32-bit number, yet it must not be treated as
    // unreadable: its digits 2 and 3 still count.
    ASSERT_TRUE(Decode_Connection_Entry(Entry.mid(Entry.indexOf('=') + 1).replace("0x44640405", "0x84643205"), data));
    EXPECT_EQ(data.DimHeaderOT, 2);
    EXPECT_EQ(data.DimHeaderTO, 3);
    // Text that is no number gives -1, which has all bits set. Each format is three bits wide, so
    // both read as 7. The entry is still accepted, and the record used before is written over.
    ASSERT_TRUE(Decode_Connection_Entry(Entry.mid(Entry.indexOf('=') + 1).replace("0x44640405", "none"), data));
    EXPECT_EQ(data.DimHeaderOT, 7) << "parameters that are no number read as -1";
    EXPECT_EQ(data.DimHeaderTO, 7);
}

TEST(EdsConnections, NewRecordsStartWithTheirDefaults)
{
    // A record not yet decoded differs from a decoded one: instance 30 and class 4 stand until an
    // entry replaces them, while header formats 4 and 0 equal those of the sample entry.
    const TConnData data;
    EXPECT_EQ(data.ConnIndex, 0);
    EXPECT_EQ(data.DimHeaderTO, 0);
    EXPECT_EQ(data.DimHeaderOT, 4);
    EXPECT_EQ(data.NumClass, 4);
    EXPECT_EQ(data.InstanceTO, 30u);
    EXPECT_EQ(data.InstanceOT, 30u);
    EXPECT_EQ(data.ConnPointTO, 0u);
    EXPECT_EQ(data.ConnPointOT, 0u);
}

} // namespace
