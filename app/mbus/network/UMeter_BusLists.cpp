// The fixed item lists of the M-Bus network model. The VIFE list is the
// numbering that a decoded record's VIFE kind code points into.

#include "app/mbus/network/UMeter_BusModel.h"

namespace {

// Both ends are included: numbers(0, 10) gives eleven texts, "0" to "10". If last is below first
// the list is empty.
QStringList numbers(int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

// The order of the entries is part of the file format, here and in the lists below, because files
// hold the index and not the text. A new entry belongs at the end; one put in the middle would
// give saved files another meaning.
const QStringList& Swap_List()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // returned reference. The same goes for each list below.
    static const QStringList list{QStringLiteral("None"), QStringLiteral("Type 1")};
    return list;
}

// Index 1, "By Position", is compared as a plain number in Time_Point_Block_On. Swapping the two
// entries would change which variables reserve time-point registers, not just what the user sees.
const QStringList& Var_List_Types()
{
    static const QStringList list{QStringLiteral("By Type"), QStringLiteral("By Position")};
    return list;
}

// A stored "Fun_Field" of 2 means "Maximum Value". Since the index is what is stored, a wording
// can change without touching saved files, but the order cannot.
const QStringList& Function_Field_List()
{
    static const QStringList list{QStringLiteral("Instantaneous Value"), QStringLiteral("Minimun Value"),
                                  QStringLiteral("Maximum Value"), QStringLiteral("Value During Error State")};
    return list;
}

// The order does not follow size: 24 and 48 stand at indexes 4 and 5, behind 64 at index 3. An
// index therefore cannot be compared as if it were a width; a "Dim" of 4 means 24 and a "Dim" of 2
// means 32. Index 6 is a real number of 32 bits, and index 7 has no fixed width.
const QStringList& Dimension_List()
{
    static const QStringList list{QStringLiteral("8"),  QStringLiteral("16"), QStringLiteral("32"),
                                  QStringLiteral("64"), QStringLiteral("24"), QStringLiteral("48"),
                                  QStringLiteral("32 Real"), QStringLiteral("Variable Length")};
    return list;
}

// Starting at 0 makes each text equal its own index, so unit 3 shows "3". A first value other than
// 0 would break that match for the numbers already stored.
const QStringList& Unit_List()
{
    static const QStringList list = numbers(0, 10);
    return list;
}

// Thirteen entries: 0 leaves the value alone, 1 to 6 divide by 10 to 1000000, and 7 to 12 multiply
// by the same powers. Index 3 reads " : 1000" and index 9 reads " * 1000", so the power of ten is
// the index itself for a division and the index less 6 for a multiplication.
const QStringList& Post_Operation_List()
{
    // The lambda runs once, when the static is first set up, which lets the list be filled by
    // loops and still be const afterwards.
    static const QStringList list = [] {
        QStringList l{QStringLiteral("None")};
        // The text is a "1" followed by i zeros, so i = 2 gives " : 100".
        for (int i = 1; i <= 6; ++i)
            l << QStringLiteral(" : 1") + QString(i, QLatin1Char('0'));
        // Extending the division loop above would push these entries up: with seven divisions, a
        // stored 7 would turn from " * 10" into " : 10000000". Both loops have to keep their
        // length for saved files to stay valid.
        for (int i = 1; i <= 6; ++i)
            l << QStringLiteral(" * 1") + QString(i, QLatin1Char('0'));
        return l;
    }();
    return list;
}

// "Time Point" has to stay at index 20, the value of Type_Of_Data_Time_Point in the model header.
// Time_Point_Block_On compares with that constant, so an entry added before it would give the six
// registers to the wrong type.
const QStringList& Type_Of_Data_List()
{
    // Indexes run from 0, "Energy (Wh)", to 25, "Bus Address". Entry 19 says that the kind of data
    // is found in the VIFE, so it is the VIFE index that describes such a variable.
    static const QStringList list{
        QStringLiteral("Energy (Wh)"), QStringLiteral("Energy (J)"), QStringLiteral("Volume (m³)"),
        QStringLiteral("Mass (Kg)"), QStringLiteral("On Time"), QStringLiteral("Operating Time"),
        QStringLiteral("Power (W)"), QStringLiteral("Power (J/h)"), QStringLiteral("Volume Flow (m³/h)"),
        QStringLiteral("Volume Flow Ext. (m³/min)"), QStringLiteral("Volume Flow Ext. (m³/s)"),
        QStringLiteral("Mass Flow (Kg/h)"), QStringLiteral("Flow Temperature (°C)"),
        QStringLiteral("Return Temperature (°C)"), QStringLiteral("Temperature Difference (K)"),
        QStringLiteral("External Temperature (°C)"), QStringLiteral("Pressure (bar)"),
        QStringLiteral("Averaging Duration "), QStringLiteral("Actuality Duration"),
        QStringLiteral("Type of  Data in VIFE"), QStringLiteral("Time Point"), QStringLiteral("VIF is in ASCII"),
        QStringLiteral("Unit for H.C.A."), QStringLiteral("Fabrication No"),
        QStringLiteral("(Enhanced) Identification"), QStringLiteral("Bus Address")};
    return list;
}

// Records keep this index in a quint8, which the last index, 151, fits. There is room to append up
// to index 254; 255 is already taken, as the model counts it as "Not Selected".
const QStringList& VIFE_List()
{
    // Entries 1 to 69 mostly name quantities, and 70 to 107 mostly qualify another value, such as
    // "per second" at 70. From 108, "None", to 125 come error reports about a record, and from 126
    // on quantities and qualifiers are mixed. A new quantity therefore goes to the end and not
    // beside its relatives.
    static const QStringList list{
        QStringLiteral("Not Selected"),
        QStringLiteral("Credit of the nominal local legal currency units"),
        QStringLiteral("Debit of the nominal local legal currency units"),
        QStringLiteral("Access Number (transmission count)"),
        QStringLiteral("Medium (as in fixed header)"),
        QStringLiteral("Manufacturer (as in fixed header)"),
        QStringLiteral("Parameter set identification"),
        QStringLiteral("Model/Version"),
        QStringLiteral("Hardware Version #"),
        QStringLiteral("Firmware Version #"),
        QStringLiteral("Software Version #"),
        QStringLiteral("Customer Location"),
        QStringLiteral("Customer"),
        QStringLiteral("Access Code User"),
        QStringLiteral("Access Code Operator"),
        QStringLiteral("Access Code System Operator"),
        QStringLiteral("Access Code Developer"),
        QStringLiteral("Password"),
        QStringLiteral("Error flags (binary)"),
        QStringLiteral("Error mask"),
        QStringLiteral("Digital Output (binary)"),
        QStringLiteral("Digital Input (binary)"),
        QStringLiteral("Baudrate [Baud]"),
        QStringLiteral("response delay time [bittimes]"),
        QStringLiteral("Retry"),
        QStringLiteral("First storage # for cyclic storage"),
        QStringLiteral("Last storage # for cyclic storage"),
        QStringLiteral("Size of storage block"),
        QStringLiteral("Storage interval [sec(s)..day(s)]"),
        QStringLiteral("Storage interval month(s)"),
        QStringLiteral("Storage interval year(s)"),
        QStringLiteral("Duration since last readout[sec(s)..day(s)]"),
        QStringLiteral("Start (date/time) of tariff"),
        QStringLiteral("Duration of tariff (nn=01..11:min to day)"),
        QStringLiteral("Period of tariff [sec(s) to day(s)]"),
        QStringLiteral("Period of tariff months(s)"),
        QStringLiteral("Period of tariff year(s)"),
        QStringLiteral("dimensionless/ no VIF"),
        QStringLiteral("Volts "),
        QStringLiteral("Ampere"),
        QStringLiteral("Reset counter"),
        QStringLiteral("Comulation counter"),
        QStringLiteral("Control signal"),
        QStringLiteral("Day of week"),
        QStringLiteral("Week number"),
        QStringLiteral("Time point of day change"),
        QStringLiteral("State of parameter activation"),
        QStringLiteral("Special supplier information"),
        QStringLiteral("Duration since last comulation [hour(s)..year(s)]"),
        QStringLiteral("Operation time battery [hour(s)..year(s)]"),
        QStringLiteral("Date and time of battery change"),
        QStringLiteral("Energy MWh"),
        QStringLiteral("Energy GJ"),
        QStringLiteral("Volume "),
        QStringLiteral("Mass"),
        QStringLiteral("Volume 0,1 feet^3"),
        QStringLiteral("Volume 0,1 american gallon"),
        QStringLiteral("Volume 1 american gallon"),
        QStringLiteral("Volume flow 0,001 american gallon/min"),
        QStringLiteral("Volume flow 1 american gallon/min"),
        QStringLiteral("Volume flow 1 american gallon/h"),
        QStringLiteral("Power MW"),
        QStringLiteral("Power GJ/h"),
        QStringLiteral("Flow Temperature"),
        QStringLiteral("Return Temperature"),
        QStringLiteral("Temperature Difference"),
        QStringLiteral("External Temperature"),
        QStringLiteral("Cold/Warm Temperature Limit °F"),
        QStringLiteral("Cold/Worm Temperature Limit °C"),
        QStringLiteral("Cumul. count max power"),
        QStringLiteral("per second"),
        QStringLiteral("per minute"),
        QStringLiteral("per hour"),
        QStringLiteral("per day"),
        QStringLiteral("per week"),
        QStringLiteral("per month"),
        QStringLiteral("per year"),
        QStringLiteral("per revolution/measurement"),
        QStringLiteral("increment per input pulse on input channel"),
        QStringLiteral("increment per output pulse on output channel"),
        QStringLiteral("per liter"),
        QStringLiteral("per m^3"),
        QStringLiteral("per kg"),
        QStringLiteral("per K (Kelvin)"),
        QStringLiteral("per kWh"),
        QStringLiteral("per GJ"),
        QStringLiteral("per kW"),
        QStringLiteral("per (K*l)(Kelvin*liter) "),
        QStringLiteral("per V (Volt)"),
        QStringLiteral("per A (Ampere)"),
        QStringLiteral("multiplied by sek"),
        QStringLiteral("multiplied by sek/V"),
        QStringLiteral("multiplied by sek/A"),
        QStringLiteral("start date(/time) of"),
        QStringLiteral("VIF contains uncorrected unit instead of corrected unit"),
        QStringLiteral("Accumulation only if positive contributions"),
        QStringLiteral("Accumulation of abs value only if negative contributions"),
        QStringLiteral("upper/lower limit value"),
        QStringLiteral("# of exceeds of lower/upper limit"),
        QStringLiteral("Date(/time) of begin/end of first/last lower/upper limit exceed"),
        QStringLiteral("Duration of limit exceed"),
        QStringLiteral("Duration of first/last"),
        QStringLiteral("Date(/time) of first/last begin/end"),
        QStringLiteral("Multiplicative currection factor"),
        QStringLiteral("Additive correction constant * unit of VIF (offset)"),
        QStringLiteral("Moltiplicative correction factor: 10^3"),
        QStringLiteral("future value"),
        QStringLiteral("next VIFE's and data of this block are manufacturer specific"),
        QStringLiteral("None"),
        QStringLiteral("Too many DIFE's"),
        QStringLiteral("Storage number not implemented"),
        QStringLiteral("Unit number not implemented"),
        QStringLiteral("Tariff number not implemented"),
        QStringLiteral("Function not implemented"),
        QStringLiteral("Data class not implemented"),
        QStringLiteral("Data size not implemented"),
        QStringLiteral("Too many VIFE's"),
        QStringLiteral("Illegal VIF-Group"),
        QStringLiteral("Illegal VIF-Exponent"),
        QStringLiteral("VIF/DIF mismatch"),
        QStringLiteral("Unimplemented action"),
        QStringLiteral("No data available (undefined value)"),
        QStringLiteral("Data overflow"),
        QStringLiteral("Data underflow"),
        QStringLiteral("Data error"),
        QStringLiteral("Premature end of record "),
        QStringLiteral("Security Key"),
        QStringLiteral("Remote control (devicespecific e.g. gas valve)"),
        QStringLiteral("Operator specific data"),
        QStringLiteral("Time point second (0 to 59)"),
        QStringLiteral("Data container for wireless M-Bus protocol"),
        QStringLiteral("Period of nominal data transmissions [sec(s) to day(s)]"),
        QStringLiteral("RF level units: dBm"),
        QStringLiteral("Daylight savings (beginning, ending, deviation) data type K"),
        QStringLiteral("Listening window management data type L"),
        QStringLiteral("Remaining battery life time (days)"),
        QStringLiteral("Number times the meter was stopped"),
        QStringLiteral("Reactive energy"),
        QStringLiteral("Apparent energy"),
        QStringLiteral("Energy"),
        QStringLiteral("Reactive power"),
        QStringLiteral("Relative humidity"),
        QStringLiteral("Volume"),
        QStringLiteral("Phase U-U (volt. to volt.)"),
        QStringLiteral("Phase U-I (volt. to current)"),
        QStringLiteral("Frequency"),
        QStringLiteral("Apparent power"),
        QStringLiteral("Reserved for alternate non-metric unit system"),
        QStringLiteral("Value at base conditions"),
        QStringLiteral("Value during lower (u= 0), upper (u = 1) limit exceed"),
        QStringLiteral("Leakage values"),
        QStringLiteral("Overflow values")};
    // An index should not be looked up by text that has been trimmed: "Volume " at 53 and "Volume"
    // at 142 differ only in the trailing space. Likewise "None" at 108 is an entry of its own and
    // does not stand for the unselected state, which is 0.
    return list;
}
