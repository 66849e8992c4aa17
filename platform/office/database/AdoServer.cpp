// "ADODB.Connection" and "ADODB.RecordSet" over Access databases: the
// connection string's DBQ names the file; a record set reads its query's
// result whole, so that RecordCount is exact.

#include "platform/office/DispatchTable.h"
#include "platform/office/database/MdbDatabase.h"
#include "platform/office/OfficeServers.h"

namespace platform::office {

namespace {

// Keeps no file open: being connected means that file holds a name. A record set takes that name
// when it opens, and since it then holds its whole result, closing the connection later does not
// disturb it.
class AdoConnection : public DispatchTable {
public:
    AdoConnection()
    {
        Member("Open", [this](const OleArgs& Args, const OleNamedArgs& Named) {
            const QString text = ArgumentOf(Args, Named, 0, QStringLiteral("ConnectionString")).ToText();
            // The key is found in any case, and the 4 added below skips "DBQ=" itself:
            // "Driver=x;dbq=C:\a;b.mdb" gives "C:\a;b.mdb". Any setting placed after DBQ would
            // become part of the name, so DBQ has to come last.
            const qsizetype at = text.indexOf(QStringLiteral("DBQ="), 0, Qt::CaseInsensitive);
            if (at < 0)
                throw EOleError(QStringLiteral("The connection string names no database (DBQ=)"));
            // The file name runs to the end: names may hold ";".
            const QString path = text.mid(at + 4);
            // The name is stored only once the check has returned, so an exception from it leaves
            // the connection as it was.
            CheckMdbDatabase(path);
            file = path;
            return OleVariant();
        });
        Member("Close", [this](const OleArgs&, const OleNamedArgs&) {
            file.clear();
            return OleVariant();
        });
    }
    QString file;
};

// One column of the record that was current when the object was made. It works on a copy of the
// field, so it still answers with the same value after the record set moves on or closes.
class FieldObject : public DispatchTable {
public:
    // Field is null at the end of the records: its name is still there.
    FieldObject(QString Name, const MdbField* Field)
    {
        // Called only when there was no record, and then it raises the error: reading a value past
        // the end fails at the read, not when the field object is made.
        const auto current = [Field]() -> const MdbField& {
            if (!Field)
                throw EOleError(QStringLiteral("Either BOF or EOF is True"));
            return *Field;
        };
        const MdbField copy = Field ? *Field : MdbField();
        const bool present = Field != nullptr;
        Member("Name", [Name](const OleArgs&, const OleNamedArgs&) { return OleVariant(Name); });
        Member("ActualSize", [copy, present, current](const OleArgs&, const OleNamedArgs&) {
            return OleVariant(present ? copy.ActualSize : current().ActualSize);
        });
        Member("Value", [copy, present, current](const OleArgs&, const OleNamedArgs&) {
            return present ? copy.Value : current().Value;
        });
    }
};

// A forward-only reader over a result held in memory. position_ runs from 0 to the number of rows,
// and that last value means the end: with 3 rows, 0 to 2 are records and 3 is Eof. An empty result
// is at Eof as soon as it is opened.
class AdoRecordSet : public DispatchTable {
public:
    AdoRecordSet()
    {
        Property("ActiveConnection", [this](const OleArgs&, const OleNamedArgs&) { return connection_; },
                 [this](const OleVariant& V, const OleArgs&) { connection_ = V; });
        Member("Open", [this](const OleArgs& Args, const OleNamedArgs& Named) {
            // Another kind of object, a connection never opened and one already closed all end in
            // the same error.
            const auto* conn = connection_.IsObject() ? dynamic_cast<AdoConnection*>(connection_.Object().get()) : nullptr;
            if (!conn || conn->file.isEmpty())
                throw EOleError(QStringLiteral("The record set has no open connection"));
            // The query runs before the state changes: if it throws, open_, position_ and the
            // former result stay as they were.
            result_ = RunMdbQuery(conn->file, ArgumentOf(Args, Named, 0, QStringLiteral("Source")).ToText());
            open_ = true;
            position_ = 0;
            return OleVariant();
        });
        Member("Fields", [this](const OleArgs& Args, const OleNamedArgs&) {
            requireOpen();
            // Without an argument the caller gets the collection, with one the field at that
            // index, so Fields(0) and Fields.Item(0) reach the same column.
            if (Args.empty())
                return OleVariant(OleObject(std::make_shared<FieldsObject>(*this)));
            return field(Args[0].ToInt());
        });
        Member("RecordCount", [this](const OleArgs&, const OleNamedArgs&) {
            requireOpen();
            return OleVariant(int(result_.Rows.size()));
        });
        Member("Eof", [this](const OleArgs&, const OleNamedArgs&) {
            requireOpen();
            return OleVariant(position_ >= result_.Rows.size());
        });
        Member("MoveNext", [this](const OleArgs&, const OleNamedArgs&) {
            requireOpen();
            // The step from the last record to the end is allowed; a further one raises the error,
            // so position_ never passes the row count.
            if (position_ >= result_.Rows.size())
                throw EOleError(QStringLiteral("Either BOF or EOF is True"));
            ++position_;
            return OleVariant();
        });
        Member("Close", [this](const OleArgs&, const OleNamedArgs&) {
            open_ = false;
            result_ = {};
            return OleVariant();
        });
    }

private:
    // Holds no rows of its own: Count and Item look at the record set when they are called, so
    // Item after a MoveNext gives the new record's field.
    struct FieldsObject : DispatchTable {
        explicit FieldsObject(AdoRecordSet& Set)
        {
            Member("Count", [&Set](const OleArgs&, const OleNamedArgs&) { return OleVariant(int(Set.result_.Names.size())); });
            Member("Item", [&Set](const OleArgs& Args, const OleNamedArgs&) { return Set.field(Required(Args, 0, "Item").ToInt()); });
        }
    };

    void requireOpen() const
    {
        if (!open_)
            throw EOleError(QStringLiteral("Operation is not allowed when the object is closed"));
    }

    OleVariant field(int Index) const
    {
        if (Index < 0 || Index >= int(result_.Names.size()))
            throw EOleError(QStringLiteral("Item cannot be found in the collection"));
        // Past the last row there is no field to point to, but the column's name is still known,
        // so the object is made with a null field.
        const MdbField* current = position_ < result_.Rows.size() ? &result_.Rows[position_][size_t(Index)] : nullptr;
        return OleVariant(OleObject(std::make_shared<FieldObject>(result_.Names[Index], current)));
    }

    OleVariant connection_;
    MdbResult result_;
    size_t position_ = 0;
    bool open_ = false;
};

} // namespace

OleObject CreateAdoConnection() { return std::make_shared<AdoConnection>(); }
OleObject CreateAdoRecordSet() { return std::make_shared<AdoRecordSet>(); }

} // namespace platform::office
