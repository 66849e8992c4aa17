// Tables saved by their editors under one set of communication parameters,
// then the parameters changed: the check before Update Device must refuse
// exactly what the editor, shown now, refuses, with the editor's message; and
// what it lets through must build the same bank 2 as the file the editor
// writes back by OK.
//
// The model: the rows generated (each valid under the first parameters) and
// the rules of the LoRaWAN table under the second ones, written here on their
// own so that the editor and the check are both held against them.

#include "tests/app/tables/network/lorawan/LoRaAccessFixture.h"

#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccChecks.h"

#include <QDir>

#include <random>

namespace {

struct Parameters {
    int payload;
    bool variable;
    QString fport() const { return variable ? QStringLiteral("Variable") : QStringLiteral("Fixed"); }
    int entries() const { return variable ? 223 : 256; }
};

// One table row as generated: valid under the parameters it was typed under.
struct ModelRow {
    bool enabled = true;
    int startByte = 0;
    int numByte = 0;
    bool onTimer = false;
    int time = 0;
    int fport = 0; // 0: not typed (fixed FPort)
};

struct Change {
    const char* name;
    Parameters typed;
    Parameters now;
};

// The rows' cells from column 1, as the editor's grid takes them.
QStringList Cells(const ModelRow& row, bool uplink)
{
    const QString fport = row.fport ? QString::number(row.fport) : QString();
    const QString enable = row.enabled ? QStringLiteral("Y") : QStringLiteral("N");
    if (!uplink)
        return {enable, QString::number(row.startByte), QString::number(row.numByte), fport, QStringLiteral("down")};
    return {enable,
            QString::number(row.startByte),
            QString::number(row.numByte),
            QStringLiteral("N"),
            QStringLiteral("Y"),
            row.onTimer ? QStringLiteral("Y") : QStringLiteral("N"),
            row.onTimer ? QString::number(row.time) : QString(),
            fport,
            QStringLiteral("up")};
}

QList<ModelRow> Generate(std::mt19937& rng, const Parameters& p)
{
    const auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // Often close to a full table, so that a smaller table is met.
    const int count = pick(0, 3) == 0 ? pick(1, 12) : pick(p.entries() - 40, p.entries());
    QList<ModelRow> rows;
    for (int i = 0; i < count; ++i) {
        ModelRow row;
        row.enabled = pick(0, 5) != 0;
        row.startByte = pick(0, 1536);
        // the range ends are where a lower payload bites first
        row.numByte = pick(0, 2) == 0 ? p.payload - 2 : pick(0, p.payload - 2);
        row.onTimer = pick(0, 1) == 1;
        row.time = pick(30, 86400);
        row.fport = p.variable ? pick(1, 223) : 0;
        rows << row;
    }
    return rows;
}

// The editor's verdict under `now`, from the model: empty when the rows pass.
QString ModelFault(const QList<ModelRow>& rows, bool uplink, const Parameters& now)
{
    for (int i = 0; i < rows.size(); ++i) {
        const ModelRow& row = rows[i];
        if (!row.enabled)
            continue;
        const QString at = Lang_Texts[1243] + QString::number(i + 1);
        if (row.numByte > now.payload - 2)
            return at + Lang_Texts[uplink ? 1245 : 1248] + QString::number(now.payload - 2);
        if (now.variable && row.fport == 0)
            return at + Lang_Texts[uplink ? 1254 : 1255];
    }
    return {};
}

class BankTablesUnderNewParameters : public LoRaAccess {
protected:
    QByteArray BuildBank2()
    {
        QString error;
        EXPECT_TRUE(Compile_Bin_Banks(error)) << error.toStdString();
        return Bank2_Buffer();
    }
};

TEST_F(BankTablesUnderNewParameters, TheCheckRefusesWhatTheEditorRefusesAndBuildsWhatItKeeps)
{
    File_SNMP_Trap = Path_Project + "/SNMP_Trap.xml";
    const Change changes[] = {
        {"payload lowered", {242, false}, {51, false}},
        {"payload lowered, variable FPort", {242, true}, {11, true}},
        {"payload raised", {51, true}, {242, true}},
        {"fixed to variable", {242, false}, {242, true}},
        {"variable to fixed", {242, true}, {242, false}},
        {"variable to fixed and back", {51, true}, {51, true}},
        {"fixed to variable and back", {51, false}, {51, false}},
    };
    for (const unsigned seed : {1u, 2u, 3u}) {
        for (const Change& change : changes) {
            for (const bool uplink : {true, false}) {
                const std::string trace = std::string(change.name) + (uplink ? " / uplink" : " / downlink")
                    + " / seed " + std::to_string(seed);
                SCOPED_TRACE(trace);
                std::mt19937 rng(seed);
                const QList<ModelRow> rows = Generate(rng, change.typed);
                QFile::remove(File_LoRaWAN_SetAccess);

                WriteParGen(QString::number(change.typed.payload), change.typed.fport());
                ASSERT_EQ(Open([&] {
                              for (int i = 0; i < rows.size(); ++i)
                                  Fill(uplink ? Up() : Down(), i + 1, Cells(rows[i], uplink));
                              editor->Btn_OK->Click();
                          }),
                          mrOk);
                WriteParGen(QString::number(change.now.payload), change.now.fport());

                QString message;
                const bool passed = Check_Bank_Tables(message);
                const bool beyond = rows.size() > change.now.entries();
                const QString fault = beyond ? QString() : ModelFault(rows, uplink, change.now);
                if (beyond) {
                    EXPECT_FALSE(passed);
                    // the message says how many rows the table keeps now
                    EXPECT_EQ(message, Lang_Format(1113, {uplink ? "LoRaWAN_Uplink" : "LoRaWAN_Downlink",
                                                          change.now.entries(), int(rows.size())})
                                           + QDir::toNativeSeparators(File_LoRaWAN_SetAccess));
                    // The editor warns at show that it leaves the rows beyond out.
                    Open([] {}, 1);
                    EXPECT_EQ(seams->Messages().last(), Lang_Texts[1256]);
                    continue;
                }
                if (!fault.isEmpty()) {
                    EXPECT_FALSE(passed);
                    EXPECT_TRUE(message.startsWith(fault)) << message.toStdString(); // then the file, table, row and rule
                    EXPECT_EQ(Open([&] {
                                  seams->AnswerMessage(mrOk);
                                  editor->Btn_OK->Click();
                              }),
                              mrCancel);
                    EXPECT_EQ(seams->Messages().last().toStdString(), fault.toStdString());
                    continue;
                }
                EXPECT_TRUE(passed) << message.toStdString();
                const QByteArray built = BuildBank2();
                ASSERT_EQ(Open([&] { editor->Btn_OK->Click(); }), mrOk);
                EXPECT_EQ(BuildBank2(), built);
                const int count = quint8(built[uplink ? 80 : 82]) | quint8(built[uplink ? 81 : 83]) << 8;
                EXPECT_EQ(count, std::count_if(rows.begin(), rows.end(), [](const ModelRow& r) { return r.enabled; }));
            }
        }
    }
}

} // namespace
