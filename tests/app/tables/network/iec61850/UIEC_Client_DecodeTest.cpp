// The SCL device model: references, types, data sets and GOOSE names read
// from a small hand-written file, and hostile files that must end in a clear
// error or the documented result.

#include "app/tables/network/iec61850/UIEC_Client_Decode.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// CONFIGURATOR_FIXTURES has to be a string literal, because it is joined to "/iec/" at compile
// time; only the file name is added at run time.
QString Fixture(const QString& name)
{
    return QStringLiteral(CONFIGURATOR_FIXTURES "/iec/") + name;
}

std::unique_ptr<TIEC_Device> Decode(const QString& path, QString& error)
{
    return TIEC_Device::Create(path, error);
}

// Puts the bytes on disk unchanged, so NUL bytes and invalid UTF-8 reach the decoder as a file
// would hold them. Every call reuses the same device.scd, and the hostile cases look for that name
// in the error text, so renaming it here breaks them.
std::unique_ptr<TIEC_Device> DecodeText(const QByteArray& text, QString& error)
{
    const QString path = testsupport::TestFolder() + QStringLiteral("/device.scd");
    QFile file(path);
    // WriteOnly truncates, so a short text leaves no tail of a longer one from an earlier call.
    file.open(QIODevice::WriteOnly);
    file.write(text);
    // Closing flushes the buffered bytes; decoding before this could read a partly written file.
    file.close();
    return Decode(path, error);
}

TEST(IecModel, ReferencesTypesAndConstraints)
{
    QString error;
    const auto device = Decode(Fixture("IED1.icd"), error);
    ASSERT_TRUE(device) << error.toStdString();
    EXPECT_EQ(device->fName, "IED1");
    EXPECT_EQ(device->fFileName, "IED1.icd");
    ASSERT_EQ(device->List_LDevice.size(), 1u); // the second IED is not read
    const TIEC_LDevice& ld = *device->List_LDevice[0];
    ASSERT_EQ(ld.List_LN.size(), 5u);

    const TIEC_LN& lln0 = *ld.List_LN[0];
    // The doubled LNodeType id gives both DO lists in file order.
    ASSERT_EQ(lln0.List_DO.size(), 2u);
    EXPECT_EQ(lln0.List_DO[0]->fName, "Mod");
    EXPECT_EQ(lln0.List_DO[1]->fName, "Beh");
    const TIEC_DO& mod = *lln0.List_DO[0];
    // The reference is put together from the IED name, the logical device instance, the node and
    // then one name per level: "IED1" + "LD0" + "/" + "LLN0" + ".Mod" + ".stVal".
    EXPECT_EQ(mod.List_DA[0]->fReference, "IED1LD0/LLN0.Mod.stVal");
    EXPECT_EQ(mod.List_DA[1]->fbType, "Quality");
    EXPECT_EQ(mod.List_DA[1]->fFC, "ST");
    EXPECT_TRUE(mod.List_DA[2]->List_DA.empty()); // "Enum" with a type is a leaf

    const TIEC_LN& xcbr = *ld.List_LN[1];
    const TIEC_DA& sev = *xcbr.List_DO[0]->List_DA[1];
    ASSERT_EQ(sev.List_DA.size(), 1u); // "ENUM" looks its type up
    EXPECT_EQ(sev.List_DA[0]->fReference, "IED1LD0/Q0XCBR1.Pos.sev.code");

    const TIEC_DA& mag = *ld.List_LN[2]->List_DO[0]->List_DA[0];
    ASSERT_EQ(mag.List_DA.size(), 1u);
    EXPECT_EQ(mag.List_DA[0]->fFC, "MX");
    EXPECT_EQ(mag.List_DA[0]->fReference, "IED1LD0/MMXU1.TotW.mag.f");
    // Sub-data objects and nested structures add one name per level.
    const TIEC_DO& phsA = *ld.List_LN[2]->List_DO[1]->List_DO[0];
    EXPECT_EQ(phsA.List_DA[0]->List_DA[0]->List_DA[0]->fReference, "IED1LD0/MMXU1.A.phsA.cVal.mag.f");
    // phsA is not a direct data object of the node but a child of its second one, so Find_DO has
    // to search the sub-data objects too. The addresses are compared, so an equal copy would not
    // do.
    EXPECT_EQ(ld.List_LN[2]->Find_DO("phsA"), &phsA);

    // An LN without lnType has no DOs and no data sets.
    EXPECT_TRUE(ld.List_LN[4]->List_DO.empty());
    EXPECT_TRUE(ld.List_LN[4]->List_DataSet.empty());
}

TEST(IecModel, LogicalNodeReferences)
{
    QString error;
    const auto device = Decode(Fixture("IED1.icd"), error);
    ASSERT_TRUE(device);
    const TIEC_LDevice& ld = *device->List_LDevice[0];
    // section('.', 0, 0) keeps the text before the first dot: "IED1LD0/LLN0.Mod.stVal" becomes
    // "IED1LD0/LLN0".
    EXPECT_EQ(ld.List_LN[0]->List_DO[0]->List_DA[0]->fReference.section('.', 0, 0), "IED1LD0/LLN0");
    EXPECT_EQ(ld.List_LN[1]->List_DO[0]->List_DA[0]->fReference, "IED1LD0/Q0XCBR1.Pos.stVal");
    // Two nodes have this class; a search by class alone gives the first in file order.
    EXPECT_EQ(ld.Find_LN("MMXU"), ld.List_LN[2].get());
    EXPECT_EQ(ld.Find_LN("", "MMXU", "2"), ld.List_LN[3].get());
    // Asking for instance 7 gives the first MMXU and not null, so a caller cannot take a non-null
    // result as proof that the instance matched.
    EXPECT_EQ(ld.Find_LN("", "MMXU", "7"), ld.List_LN[2].get());
}

TEST(IecModel, DataSetsMembersAndGooseNames)
{
    QString error;
    const auto device = Decode(Fixture("IED1.icd"), error);
    ASSERT_TRUE(device);
    const TIEC_LDevice& ld = *device->List_LDevice[0];
    const TIEC_LN& lln0 = *ld.List_LN[0];
    ASSERT_EQ(lln0.List_DataSet.size(), 2u);
    const TIEC_DataSet& ds1 = *lln0.List_DataSet[0];
    EXPECT_EQ(ds1.fReference, "IED1LD0/LLN0.DS1");
    // The GOOSE name reaches the data set from the control block that names it; a data set that no
    // block names keeps an empty one, as the next check shows.
    EXPECT_EQ(ds1.fGooseName, "GC1");
    EXPECT_EQ(lln0.List_DataSet[1]->fGooseName, ""); // GC9 names no data set here
    // Pos without daName takes its first leaf; the second MMXU resolves
    // apart from the first; "A.phsA" and an unknown ldInst are dropped.
    ASSERT_EQ(ds1.List_DA.size(), 2u);
    // Members are the very items the logical nodes own, not copies. They are therefore plain
    // pointers that stay valid only as long as the device does.
    EXPECT_EQ(ds1.List_DA[0], ld.List_LN[1]->List_DO[0]->List_DA[0].get());
    EXPECT_EQ(ds1.List_DA[1]->fReference, "IED1LD0/MMXU2.TotW.mag");
    EXPECT_EQ(ds1.List_DA[1], ld.List_LN[3]->List_DO[0]->List_DA[0].get());
}

// A type chain of `steps` DOTypes (SDO) or DATypes (BDA), the last one
// pointing at `last`.
QByteArray TypeChain(bool data, int steps, const QByteArray& last)
{
    QByteArray types;
    for (int i = 0; i < steps; ++i) {
        // Each type points at the next and the last one at `last`. With 3 steps and last "T0" the
        // chain is T0, T1, T2 and back to T0, which is a cycle; with a name no type has, it simply
        // ends there.
        const QByteArray next = i + 1 < steps ? "T" + QByteArray::number(i + 1) : last;
        types += data ? "<DAType id=\"T" + QByteArray::number(i) + "\"><BDA name=\"b\" bType=\"Struct\" type=\"" + next
                            + "\"/></DAType>"
                      : "<DOType id=\"T" + QByteArray::number(i) + "\"><SDO name=\"s\" type=\"" + next + "\"/></DOType>";
    }
    // TOP is the type that the data object in Scl() refers to, so the chain hangs below it:
    // through a structured DA for DATypes, through an SDO for DOTypes.
    const QByteArray top = data ? "<DOType id=\"TOP\"><DA name=\"a\" bType=\"Struct\" fc=\"ST\" type=\"T0\"/></DOType>"
                                : "<DOType id=\"TOP\"><SDO name=\"s\" type=\"T0\"/></DOType>";
    return top + types;
}

// Wraps the templates in the smallest document that gives one logical node with one data object D.
// The templates have to define "TOP" unless a missing type is the point of the test, and a
// replacement `ln` has to use lnType "L" to get D. References start with "XLD/", from IED "X" and
// device "LD". The root declares no namespace, and the tests expect it to be read all the same.
QByteArray Scl(const QByteArray& templates, const QByteArray& ln = "<LN lnClass=\"GGIO\" inst=\"1\" lnType=\"L\"/>")
{
    return "<?xml version=\"1.0\"?><SCL><IED name=\"X\"><AccessPoint><Server><LDevice inst=\"LD\">" + ln
         + "</LDevice></Server></AccessPoint></IED><DataTypeTemplates><LNodeType id=\"L\"><DO name=\"D\" type=\"TOP\"/>"
           "</LNodeType>"
         + templates + "</DataTypeTemplates></SCL>";
}

// Each type holds two members of the next type, so the items double per level while the text grows
// by one short line. The 40 levels stay under the limit of 64, so the depth check cannot stop this
// one; the item count has to, since 2 to the power of 20 is already 1048576.
QByteArray FanOut()
{
    QByteArray types;
    for (int i = 0; i < 40; ++i)
        types += "<DAType id=\"F" + QByteArray::number(i) + "\"><BDA name=\"x\" bType=\"Struct\" type=\"F"
               + QByteArray::number(i + 1) + "\"/><BDA name=\"y\" bType=\"Struct\" type=\"F" + QByteArray::number(i + 1)
               + "\"/></DAType>";
    return Scl("<DOType id=\"TOP\"><DA name=\"a\" bType=\"Struct\" fc=\"MX\" type=\"F0\"/></DOType>" + types);
}

// Well-formed XML with `depth` unknown elements inside one another in the templates. Code that
// calls itself once per XML element could run out of stack on it. TOP is left without members, so
// the data object is still there but empty.
QByteArray Nested(int depth)
{
    return Scl(QByteArray("<DOType id=\"TOP\"/>") + QByteArray("<P>").repeated(depth) + QByteArray("</P>").repeated(depth));
}

// Every logical node of a type gets its own items and references, and names
// outside ASCII (or not even UTF-8) read as the XML library decodes them.
TEST(IecModel, SharedTypesGiveEachNodeItsOwnItemsAndNamesKeepTheirCharacters)
{
    // C3 A9 is a valid UTF-8 pair, while FF can never occur in UTF-8, so the name mixes a readable
    // character with one that has to be replaced.
    const QByteArray templates = "<DOType id=\"TOP\"><DA name=\"v\xC3\xA9\xFF\" bType=\"Struct\" fc=\"ST\" type=\"S\"/></DOType>"
                                 "<DAType id=\"S\"><BDA name=\"f\" bType=\"FLOAT32\"/></DAType>";
    QString error;
    const auto device = DecodeText(Scl(templates, "<LN lnClass=\"GGIO\" inst=\"1\" lnType=\"L\"/>"
                                                  "<LN prefix=\"\xC3\xA9\" lnClass=\"GGIO\" inst=\"2\" lnType=\"L\"/>"),
                                   error);
    ASSERT_TRUE(device) << error.toStdString();
    const auto& lns = device->List_LDevice[0]->List_LN;
    ASSERT_EQ(lns.size(), 2u);
    // The invalid byte is expected as a single replacement character, with the characters before
    // it kept.
    const QString name = QString::fromUtf8("v\xC3\xA9") + QChar(QChar::ReplacementCharacter);
    // The second node has a prefix, which goes directly before the class: "XLD/" + prefix + "GGIO"
    // + "2".
    const QString expected[] = {QStringLiteral("XLD/GGIO1.D.") + name, QString::fromUtf8("XLD/\xC3\xA9GGIO2.D.") + name};
    for (size_t k = 0; k < lns.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(lns[k]->List_DO.size(), 1u);
        ASSERT_EQ(lns[k]->List_DO[0]->List_DA.size(), 1u);
        const TIEC_DA& da = *lns[k]->List_DO[0]->List_DA[0];
        EXPECT_EQ(da.fName, name);
        EXPECT_EQ(da.fReference, expected[k]);
        ASSERT_EQ(da.List_DA.size(), 1u);
        EXPECT_EQ(da.List_DA[0]->fReference, expected[k] + QStringLiteral(".f"));
        // The BDA declares no fc of its own; "ST" comes down from the DA that contains it.
        EXPECT_EQ(da.List_DA[0]->fFC, QStringLiteral("ST"));
        EXPECT_EQ(da.List_DA[0]->fbType, QStringLiteral("FLOAT32"));
    }
    // Both nodes use the type L, yet the items have to be separate objects, because each one
    // stores the reference of its own node.
    EXPECT_NE(lns[0]->List_DO[0]->List_DA[0].get(), lns[1]->List_DO[0]->List_DA[0].get());
}

TEST(IecSclHostile, EndsInAClearErrorOrTheDocumentedResult)
{
    struct Case {
        const char* what;
        QByteArray text;
        const char* error; // part of the error; nullptr: a device is read
        int dataObjects;   // of the first logical node, when read
    };
    // The length is given because the data starts with a NUL byte; taken as a C string it would be
    // empty and repeat the case before. fromRawData does not copy, which is fine for a literal
    // that lives as long as the program.
    const QByteArray binary = QByteArray::fromRawData("\x00\xff\xfe<\x01SCL\x80", 9);
    // The truncated text stops after 120 bytes, just behind the LN, with LDevice, Server,
    // AccessPoint, IED and SCL still open. A cycle error names the type that is met again: T0, T1,
    // T2, T0 reports T0, but T0, T1, T2, T1 reports T1. The long chain has no cycle, so the depth
    // limit has to end it. A missing type is no error: the data object stays, just without
    // members.
    const Case cases[] = {
        {"empty", "", "Cannot load XML file", 0},
        {"truncated", Scl("<DOType id=\"TOP\"/>").left(120), "Cannot load XML file", 0},
        {"binary", binary, "Cannot load XML file", 0},
        {"no lnType target", Scl("", "<LN lnClass=\"GGIO\" inst=\"1\" lnType=\"NONE\"/>"), nullptr, 0},
        {"no DO type", Scl(""), nullptr, 1},
        {"no DA type", Scl("<DOType id=\"TOP\"><DA name=\"a\" bType=\"Struct\" type=\"NONE\"/></DOType>"), nullptr, 1},
        {"FCDA targets missing",
         Scl("<DOType id=\"TOP\"/>", "<LN0 lnClass=\"LLN0\" lnType=\"L\"><DataSet name=\"D\"><FCDA ldInst=\"LD\" "
                                     "lnClass=\"NONE\" doName=\"D\"/><FCDA lnClass=\"LLN0\" doName=\"D\"/></DataSet></LN0>"),
         nullptr, 1},
        {"DOType cycle", Scl(TypeChain(false, 3, "T0")), "DOType \"T0\" contains itself", 0},
        {"DAType cycle", Scl(TypeChain(true, 3, "T1")), "DAType \"T1\" contains itself", 0},
        {"type chain", Scl(TypeChain(false, 100000, "END")), "nests deeper than 64 levels", 0},
        {"exponential fan-out", FanOut(), "more than 1000000 items", 0},
        {"nested elements", Nested(100000), nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto device = DecodeText(c.text, error);
        // For an error case there must be no device, and the message has to give both the cause
        // and the file. dataObjects is not looked at here.
        if (c.error) {
            EXPECT_FALSE(device);
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
            EXPECT_TRUE(error.contains("device.scd")) << error.toStdString();
        } else {
            // A failed ASSERT leaves the whole test, so the later cases do not run; this is needed
            // because the device is dereferenced below.
            ASSERT_TRUE(device) << error.toStdString();
            EXPECT_TRUE(error.isEmpty());
            ASSERT_EQ(device->List_LDevice.size(), 1u);
            ASSERT_EQ(device->List_LDevice[0]->List_LN.size(), 1u);
            // The size is unsigned, so it is cast to compare with the int of the table.
            EXPECT_EQ(int(device->List_LDevice[0]->List_LN[0]->List_DO.size()), c.dataObjects);
        }
    }
}

// A file that does not exist is no error, unlike an existing file of zero bytes, which gives
// "Cannot load XML file". Code that must tell a missing file from an empty model has to check for
// that itself.
TEST(IecSclHostile, MissingFileGivesAnEmptyDevice)
{
    QString error;
    const auto device = Decode(testsupport::TestFolder() + "/none.icd", error);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->fName.isEmpty());
    EXPECT_TRUE(device->List_LDevice.empty());
    EXPECT_TRUE(error.isEmpty());
}

} // namespace

namespace {

// Writes a parent before its children, so a changed order or nesting gives different lines as well
// as a changed name.
void DescribeDa(const TIEC_DA& da, QStringList& lines)
{
    lines << "DA " + da.fReference;
    for (const auto& child : da.List_DA)
        DescribeDa(*child, lines);
}

// Sub-data objects come before the object's own attributes. Only the bare name is written, as the
// references of the DA lines below carry the full path.
void DescribeDo(const TIEC_DO& object, QStringList& lines)
{
    lines << "DO " + object.fName;
    for (const auto& child : object.List_DO)
        DescribeDo(*child, lines);
    for (const auto& da : object.List_DA)
        DescribeDa(*da, lines);
}

// The whole model as lines: every item with its reference, data sets with
// their members and GOOSE names.
QStringList Describe(const TIEC_Device& device)
{
    QStringList lines{"IED " + device.fName};
    for (const auto& ld : device.List_LDevice) {
        lines << "LD " + ld->fName;
        for (const auto& ln : ld->List_LN) {
            // The prefix is not part of this line; a difference in it shows in the references of
            // the node's items.
            lines << "LN " + ln->flnClass + ln->fInst;
            for (const auto& object : ln->List_DO)
                DescribeDo(*object, lines);
            for (const auto& set : ln->List_DataSet) {
                lines << "DS " + set->fReference + " " + set->fGooseName;
                for (const TIEC_DA* member : set->List_DA)
                    lines << "member " + member->fReference;
            }
        }
    }
    return lines;
}

// Every element name of an SCL text given the prefix, the namespace declared
// for it instead of as the default.
QByteArray Prefixed(QByteArray text, const QByteArray& prefix, const QByteArray& namespaceUri)
{
    QByteArray out;
    // Works on the bytes and not on parsed XML: with prefix "x", "<IED " becomes "<x:IED " and
    // "</IED>" becomes "</x:IED>". Attributes stay as they are, since an attribute without a
    // prefix is in no namespace anyway.
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '<' || i + 1 >= text.size())
            continue;
        const char next = text[i + 1];
        if (next == '/') {
            out += '/' + prefix + ':';
            // The slash has just been written together with the prefix; without this step the loop
            // would copy it a second time.
            ++i;
        } else if (next != '?' && next != '!') {
            // The XML declaration and comments start with "<?" and "<!" and take no prefix.
            out += prefix + ':';
        }
    }
    // The declaration must move to the prefix as well, or the prefixed names would be unbound.
    // This matches only if the text has the default declaration in exactly this spelling.
    return out.replace("xmlns=\"http://www.iec.ch/61850/2003/SCL\"", "xmlns:" + prefix + "=\"" + namespaceUri + "\"");
}

TEST(IecModel, APrefixedFileGivesTheSameDeviceAsTheUnprefixedOne)
{
    QFile fixture(Fixture("IED1.icd"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray plain = fixture.readAll();
    QString error;
    const auto expected = DecodeText(plain, error);
    ASSERT_TRUE(expected) << error.toStdString();
    // Two empty devices would also compare equal, so this makes sure that the fixture really gives
    // a model to compare.
    ASSERT_GT(Describe(*expected).size(), 10);
    // "SCL" is also the name of the root element, which then reads "<SCL:SCL"; prefix and local
    // name must not be mixed up.
    for (const QByteArray prefix : {"scl", "x", "SCL"}) {
        const auto device = DecodeText(Prefixed(plain, prefix, "http://www.iec.ch/61850/2003/SCL"), error);
        ASSERT_TRUE(device) << error.toStdString();
        EXPECT_EQ(Describe(*device), Describe(*expected)) << prefix.constData();
    }
    // The same names in another namespace are not an SCL document.
    const auto foreign = DecodeText(Prefixed(plain, "scl", "urn:other"), error);
    // As with a missing file, the result is an empty device and not null.
    ASSERT_TRUE(foreign);
    EXPECT_TRUE(foreign->fName.isEmpty());
    EXPECT_TRUE(foreign->List_LDevice.empty());
}

// The SCL namespace bound under other prefixes, or as the default beside a
// prefixed root, on the root or on an element itself: the same device. An
// element of the same name in another namespace is no SCL element.
TEST(IecModel, EveryBindingOfTheSclNamespaceGivesTheSameDevice)
{
    QFile fixture(Fixture("IED1.icd"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray plain = fixture.readAll();
    const QByteArray scl = "http://www.iec.ch/61850/2003/SCL";
    QString error;
    const auto expected = DecodeText(plain, error);
    ASSERT_TRUE(expected) << error.toStdString();
    // Must match the root tag of the fixture byte for byte. replace() does nothing when it finds
    // no match, and a case built on it would then quietly test the plain file.
    const QByteArray rootTag = "<SCL xmlns=\"" + scl + "\">";
    // Inserts right behind the root tag, so the new element comes before the fixture's own IED.
    // The copy is needed because replace() changes its object.
    const auto afterRoot = [&](const QByteArray& inserted) {
        return QByteArray(plain).replace(rootTag, rootTag + inserted);
    };
    // The cases build on each other's replacements: Prefixed() first turns the root into "<s:SCL
    // xmlns:s=", and the next replace has to find exactly that. Where the IED binds its own
    // prefix, only its two tags change; its children keep the old one, so the parent and child
    // prefixes differ though the namespace is the same. Start and end tags must be changed
    // together, or the XML no longer parses.
    const struct {
        const char* why;
        QByteArray text;
    } cases[] = {
        {"a prefixed root, its children in the same default namespace",
         QByteArray(plain)
             .replace(rootTag, "<scl:SCL xmlns:scl=\"" + scl + "\" xmlns=\"" + scl + "\">")
             .replace("</SCL>", "</scl:SCL>")},
        {"an unprefixed root, its children under a prefix it binds",
         Prefixed(plain, "s", scl)
             .replace("<s:SCL xmlns:s=", "<SCL xmlns=\"" + scl + "\" xmlns:s=")
             .replace("</s:SCL>", "</SCL>")},
        {"a prefix the IED binds itself",
         Prefixed(plain, "a", scl)
             .replace("<a:IED ", "<b:IED xmlns:b=\"" + scl + "\" ")
             .replace("</a:IED>", "</b:IED>")},
        {"two prefixes and the default, mixed",
         Prefixed(plain, "p", scl)
             .replace("<p:SCL xmlns:p=\"" + scl + "\">", "<p:SCL xmlns:p=\"" + scl + "\" xmlns:q=\"" + scl +
                                                        "\" xmlns=\"" + scl + "\">")
             .replace("<p:IED ", "<IED ")
             .replace("</p:IED>", "</IED>")
             .replace("<p:Server>", "<q:Server>")
             .replace("</p:Server>", "</q:Server>")},
        {"a foreign IED under another prefix first",
         afterRoot("<x:IED xmlns:x=\"urn:other\" name=\"Foreign\"><x:AccessPoint/></x:IED>")},
        {"a foreign IED in another default namespace first",
         afterRoot("<IED xmlns=\"urn:other\" name=\"Foreign\"><AccessPoint/></IED>")},
    };
    for (const auto& c : cases) {
        const auto device = DecodeText(c.text, error);
        ASSERT_TRUE(device) << c.why << ": " << error.toStdString();
        // Only one IED is read, so if a foreign one placed first were taken, the name would show
        // it here before the long comparison below.
        EXPECT_EQ(device->fName, expected->fName) << c.why;
        EXPECT_EQ(Describe(*device), Describe(*expected)) << c.why;
    }
}

// The text with the element's first occurrence and everything in it moved
// from one prefix to another that the element binds itself.
QByteArray Rebound(QByteArray text, const QByteArray& element, const QByteArray& from, const QByteArray& to,
                   const QByteArray& namespaceUri)
{
    const QByteArray open = "<" + from + ":" + element;
    const QByteArray close = "</" + from + ":" + element + ">";
    // The element has to be in the text under the `from` prefix and must not contain another of
    // its own name, because the range ends at the first closing tag found.
    const qsizetype begin = text.indexOf(open);
    // The length of the closing tag is added so that this tag is renamed too.
    const qsizetype end = text.indexOf(close, begin) + close.size();
    QByteArray inside = text.mid(begin, end - begin);
    // Changes the start and end tags of everything in the range; the text around it keeps `from`.
    inside.replace("<" + from + ":", "<" + to + ":").replace("</" + from + ":", "</" + to + ":");
    // Runs after the renaming, so it looks for the new prefix: "<i:IED" becomes "<i:IED" plus the
    // declaration of i. It matches by the beginning of the name, so no other element inside may
    // start with the same letters.
    inside.replace("<" + to + ":" + element, "<" + to + ":" + element + " xmlns:" + to + "=\"" + namespaceUri + "\"");
    return text.replace(begin, end - begin, inside);
}

// A prefix bound to the SCL namespace below the root, for the element that
// binds it and everything inside: the same device; the root's prefix bound
// to another namespace on an element makes that element no SCL element.
TEST(IecModel, ASclPrefixBoundBelowTheRootGivesTheSameDevice)
{
    QFile fixture(Fixture("IED1.icd"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray plain = fixture.readAll();
    const QByteArray scl = "http://www.iec.ch/61850/2003/SCL";
    QString error;
    const auto expected = DecodeText(plain, error);
    ASSERT_TRUE(expected) << error.toStdString();
    const QByteArray root = Prefixed(plain, "r", scl);
    // In the nested case the order counts: once the IED has moved to "i", its Server is found only
    // as "i:Server", while the templates lie outside the IED and are still under "r". In the last
    // case "r" means "urn:other" only up to the end of the foreign IED; the next "<r:IED" is an
    // SCL element again.
    const struct {
        const char* why;
        QByteArray text;
    } cases[] = {
        {"bound on the IED", Rebound(root, "IED", "r", "i", scl)},
        {"bound on the Server", Rebound(root, "Server", "r", "s", scl)},
        {"bound on the templates", Rebound(root, "DataTypeTemplates", "r", "t", scl)},
        {"bound on the IED, the Server and the templates",
         Rebound(Rebound(Rebound(root, "IED", "r", "i", scl), "Server", "i", "s", scl), "DataTypeTemplates", "r",
                 "t", scl)},
        {"the root's prefix bound elsewhere on a foreign IED first",
         QByteArray(root).replace("<r:IED name=\"IED1\">",
                                  "<r:IED xmlns:r=\"urn:other\" name=\"Foreign\"><r:AccessPoint/></r:IED>"
                                  "<r:IED name=\"IED1\">")},
    };
    for (const auto& c : cases) {
        // Fails if a replacement found nothing to change, since the case would then pass without
        // testing its binding.
        ASSERT_NE(c.text, root) << c.why;
        const auto device = DecodeText(c.text, error);
        ASSERT_TRUE(device) << c.why << ": " << error.toStdString();
        EXPECT_EQ(device->fName, expected->fName) << c.why;
        EXPECT_EQ(Describe(*device), Describe(*expected)) << c.why;
    }
}

} // namespace
