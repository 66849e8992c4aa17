/*
 * Looks members up by lower-cased name and runs the getter or setter registered for them.
 * Invocations other than Put go to the getter, with both positional and named arguments.
 */
#include "platform/office/DispatchTable.h"

namespace platform::office {

OleVariant DispatchTable::Invoke(OleInvoke Kind, const QString& Member, const OleArgs& Args, const OleNamedArgs& Named)
{
    const auto it = members_.find(Member.toLower());
    if (it == members_.end())
        throw EOleError(QStringLiteral("Unknown name: ") + Member);
    if (Kind == OleInvoke::Put) {
        if (!it->second.put || Args.empty())
            throw EOleError(QStringLiteral("Member %1 cannot be written").arg(Member));
        // The value to write comes last, after the indexes: arguments (2, 3, "x") store "x" with
        // indexes (2, 3).
        OleArgs indexes(Args.begin(), Args.end() - 1);
        it->second.put(Args.back(), indexes);
        return OleVariant();
    }
    if (!it->second.get)
        throw EOleError(QStringLiteral("Member %1 cannot be read").arg(Member));
    return it->second.get(Args, Named);
}

// The empty setter is what makes Invoke refuse a Put. Registering a name again replaces its entry.
void DispatchTable::Member(const QString& Name, Getter Get) { members_[Name.toLower()] = {std::move(Get), {}}; }

void DispatchTable::Property(const QString& Name, Getter Get, Setter Put)
{
    members_[Name.toLower()] = {std::move(Get), std::move(Put)};
}

const OleVariant& Required(const OleArgs& Args, size_t Index, const char* Member)
{
    if (Index >= Args.size())
        throw EOleError(QStringLiteral("Argument not optional: %1").arg(QLatin1String(Member)));
    return Args[Index];
}

} // namespace platform::office
