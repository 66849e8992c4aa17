#pragma once

// The base of our automation objects: members by name, case-blind. An
// unknown member or a write to a read-only one raises EOleError.

#include "platform/office/OleAutomation.h"

#include <map>

namespace platform::office {

class DispatchTable : public IOleDispatch {
public:
    OleVariant Invoke(OleInvoke Kind, const QString& Member, const OleArgs& Args, const OleNamedArgs& Named) override;

protected:
    using Getter = std::function<OleVariant(const OleArgs& Args, const OleNamedArgs& Named)>;
    using Setter = std::function<void(const OleVariant& Value, const OleArgs& Args)>;
    // A property read or a method call (automation does not tell them apart).
    void Member(const QString& Name, Getter Get);
    void Property(const QString& Name, Getter Get, Setter Put);

private:
    struct Entry {
        Getter get;
        Setter put;
    };
    std::map<QString, Entry> members_;
};

// The argument at Index; missing raises EOleError naming the member.
const OleVariant& Required(const OleArgs& Args, size_t Index, const char* Member);

} // namespace platform::office
