#pragma once

// The one reading of the communication parameter file "ParGen.xml". Every
// element comes out as the Set Communication form shows it: an edit's text in
// the edit's letter case, a check box as "1" or "0", a list's selected item
// (empty when the stored text names none), a key with the separators people
// write left out, and the payload size as the largest one the band and data
// rate carry. The form loads its controls from this reading and checks them
// by the same verdict; the check before Update Device, the bank image builder
// and the LoRaWAN table take their values from it, so that what the window
// shows is what the gateway gets, or the update is refused naming the element.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class XmlElement;
}

// How the form keeps an element.
enum class ParGen_Kind {
    Text,       // an edit's text as stored
    Byte,       // an address byte's edit: its text as stored, read as a number
    Lower_Text, // an edit that shows its text in lower case
    Hex,        // a key: hexadecimal digits, separators left out, upper case
    Check,      // a check box: ticked for exactly "1"
    Never_Read, // a check box that every showing unticks
    Item,       // a list: the item the trimmed text names, letter case ignored
    Band,       // as Item; the data rates follow the band
    Data_Rate,  // the band's rate of the stored number, else its first rate
    Payload,    // the largest payload of band and data rate, whatever is stored
    Item_Or_First, // as Item; an empty text gives the first item
};

struct ParGen_Element {
    QString name;
    ParGen_Kind kind;
    QString fallback{}; // what the form shows when the element is missing
    int limit = 0;      // texts: the characters their field holds; keys: its digits
};

// What a field's text means, read as the file's text of the element is: a key
// as its digits (LoRa_Hex_Text), a text in its composed form; a list's item
// or a box as it stands.
QString ParGen_Field_Value(const ParGen_Element& element, const QString& text);

// The 51 elements the form writes, in file order.
const QList<ParGen_Element>& ParGen_Elements();
// The items of a list element; the data rates are those of `band`.
QStringList ParGen_Items(const QString& element, const QString& band = QString());

struct TParGen_Values {
    bool Exists = false;           // read from a file, not the defaults of none
    QHash<QString, QString> Shown; // element -> what the form shows
    QString Transmit_Interval;     // never written by the form; null when missing
    QHash<QString, QString> Stored; // every element of the file as it stands

    // An element as the file holds it, for the editors of the other models of
    // the family, whose elements this variant's form never shows; false when
    // the file has no such element.
    bool Stored_Text(const QString& element, QString& text) const;

    QString Text(const QString& element) const { return Shown.value(element); }
    bool Checked(const QString& element) const { return Text(element) == QLatin1String("1"); }
    // The whole number the form reads from an edit: -1 for a text that is none.
    int Number(const QString& element) const;
    // The transmit interval as the check and the image read it; `def` for
    // a text that is no whole number.
    qint64 Interval(qint64 def) const;
    // The index of the shown item in the element's list, -1 for none.
    int Item_Index(const QString& element) const;
};

// What the form shows for a configuration without the file.
TParGen_Values ParGen_Defaults();
// What the form shows for a file's root element.
TParGen_Values ParGen_Values_Of(const platform::XmlElement& root);
// The open configuration's file: its values, the defaults when it is missing;
// false with the reason when it is there but cannot be read.
bool Read_ParGen_Values(TParGen_Values& values, QString* error = nullptr);

// The form's verdict on one element: the text (index and wording) the form
// shows for it.
struct ParGen_Fault {
    QString element;
    int text = 0;
    QString message;
    explicit operator bool() const { return text != 0; }
};
// The first value the form refuses, in the order its OK checks them, then
// what no field of the image could hold as shown: a key that is not
// hexadecimal or longer than its field, a text holding a character its
// field's bytes cannot carry as shown or longer than its field, a list that
// names none of its items, a transmit interval that is no number.
ParGen_Fault ParGen_First_Fault(const TParGen_Values& values);
// The refusal of an update: the file, the element and the form's text; an
// element the form does not show is to be corrected in the file.
QString ParGen_Fault_Report(const ParGen_Fault& fault);
// The first character of `text` a text field refuses where it is pasted or
// typed, since the field shows it as a blank or as nothing while the gateway
// would hold it: a control character (a line break, a tab, ...), the line
// or paragraph separator, or a character that shows nothing (the
// soft hyphen, the zero-width spaces and joiners, the word joiner, the
// byte-order mark, every other format character). Named as the refusal
// names it ("the soft hyphen (U+00AD)"); empty when there is none.
QString ParGen_Unseen_Character(const QString& text);
// Whether the form shows the element (one of the 51 it writes).
bool ParGen_Shown_Element(const QString& element);

// How a key is written: the hexadecimal digits with blanks (every blank a
// person writes: the tab and each space separator), line breaks, ":" and "-"
// between them and a "0x" or "0X" in front, or the bytes of a C array
// ("{ 0x2B, 0x7E, ... }", the braces may be left out; a comma may end it; a
// C declaration "static const uint8_t name[16] =" may stand in front of the
// braces and a ";" after them), either letter case. Digits written in groups
// stand for whole bytes: a group of an odd number of digits is no key
// ("26:1:1B:DA"), but the last group may still be being typed; nor is an
// empty group ("26::1B:DA", "::26011BDA"), while a run of blanks between two
// groups is one separator. A text is a
// key, the start of one that more characters may complete (an open brace, an
// item "0x" still without its digits, a last group of one digit), no key at
// all, or an array of two readings: items without any "0x" or letter
// ("{ 10, 20, 30, 40 }") are decimal numbers to C and hexadecimal digits to a
// key sheet, and where the two give other bytes neither is taken.
enum class LoRa_Key_Form { Key, Partial, None, Two_Readings };
// What stands between the groups of a key written apart: a blank, the line
// break of a key copied over two lines, ":" or "-".
bool LoRa_Key_Separator(QChar c);
// Whether the separator at `at` closes a group of an odd number of
// hexadecimal digits (a "0x" in front not counted): typed, it would leave a group no byte fills
// whole, after which no digit could make the text a key.
bool LoRa_Key_Closes_Odd_Group(const QString& text, qsizetype at);
// Reads a key: its form, and in `digits` the hexadecimal digits it names so
// far, upper case, in order (two per byte of a C array). For an array of two
// readings `digits` holds the hexadecimal reading and `decimal` (when given)
// the decimal one, two digits per byte.
LoRa_Key_Form LoRa_Key_Read(const QString& text, QString& digits, QString* decimal = nullptr);
// A key as the form shows it and the image takes it: its digits; a text that
// is no key stays, upper case and without blanks, ":", "-" and a "0x" in
// front (groups that split no byte whole keep them, an array of two readings
// stays as written), for the verdict to refuse.
QString LoRa_Hex_Text(const QString& text);
// Why a text is no key of a field of `limit` digits, as the refusal says it:
// a comment or a number's suffix that cannot stand in a key, named; an array
// of decimal numbers, with the bytes C reads in it, not taken; else what a
// key is written as.
QString LoRa_Key_Refusal(const QString& text, int limit);
// The refusal of an array of two readings, naming both, as the field's
// verdict and its paste say it.
QString LoRa_Two_Readings_Text(const QString& decimal, const QString& hexadecimal);
