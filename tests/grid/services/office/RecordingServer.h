#pragma once

// An automation server of the test's own that records every call and answers
// from a script: "Get Path(args)", "Put Path = value", "Call Path(args)" with
// Path the chain of members from the server ("WorkBooks.Open(f).Sheets(1)").
// A scripted answer is looked up by the member with its arguments, then by
// the member alone; otherwise the answer is a further recording object.

#include "platform/office/OleAutomation.h"

#include <QGuiApplication>
#include <QStringList>

#include <map>
#include <memory>

namespace officetest {

using namespace platform::office;

struct Recording {
    QStringList calls;
    std::map<QString, OleVariant> answers;
    // Members whose call fails, as the server's own error.
    QStringList failing;
    // Whether the wait cursor was up at every call.
    bool waitCursorThroughout = true;
};

inline QString argText(const OleVariant& V)
{
    switch (V.Type()) {
    case OleType::Array: return QStringLiteral("[%1x%2]").arg(V.Array().Rows).arg(V.Array().Cols);
    case OleType::Object: return QStringLiteral("<object>");
    case OleType::Error: return QStringLiteral("<error>");
    default: return V.ToText();
    }
}

class RecordingObject : public IOleDispatch, public std::enable_shared_from_this<RecordingObject> {
public:
    RecordingObject(std::shared_ptr<Recording> R, QString Path) : r_(std::move(R)), path_(std::move(Path)) {}

    OleVariant Invoke(OleInvoke Kind, const QString& Member, const OleArgs& Args, const OleNamedArgs& Named) override
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (!cursor || cursor->shape() != Qt::WaitCursor)
            r_->waitCursorThroughout = false;
        const QString member = path_.isEmpty() ? Member : path_ + u'.' + Member;
        QStringList args;
        const size_t positional = Kind == OleInvoke::Put ? Args.size() - 1 : Args.size();
        for (size_t i = 0; i < positional; ++i)
            args << argText(Args[i]);
        for (const auto& [name, value] : Named)
            args << name + u'=' + argText(value);
        const QString withArgs = args.isEmpty() ? member : member + u'(' + args.join(u',') + u')';
        if (Kind == OleInvoke::Put) {
            r_->calls << QStringLiteral("Put %1 = %2").arg(withArgs, argText(Args.back()));
            return OleVariant();
        }
        r_->calls << (Kind == OleInvoke::Get ? QStringLiteral("Get ") : QStringLiteral("Call ")) + withArgs;
        if (r_->failing.contains(withArgs) || r_->failing.contains(member))
            throw EOleError(QStringLiteral("scripted failure of ") + withArgs);
        for (const QString& key : {withArgs, member}) {
            const auto it = r_->answers.find(key);
            if (it != r_->answers.end())
                return it->second;
        }
        if (SameMember(Member, QStringLiteral("Quit")))
            QuitOleServer(this);
        return OleVariant(OleObject(std::make_shared<RecordingObject>(r_, withArgs)));
    }

private:
    std::shared_ptr<Recording> r_;
    QString path_;
};

// Registers the recording server under ProgId for the test's length.
class RecordingServer {
public:
    explicit RecordingServer(const QString& ProgId, bool Application = true) : progId_(ProgId)
    {
        RegisterOleServer(
            ProgId, [r = rec] { return std::make_shared<RecordingObject>(r, QString()); }, Application);
    }
    ~RecordingServer() { RestoreBuiltInOleServers(); }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    std::shared_ptr<Recording> rec = std::make_shared<Recording>();

private:
    QString progId_;
};

} // namespace officetest
