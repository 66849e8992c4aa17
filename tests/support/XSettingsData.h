#pragma once

// The data a desktop's settings manager puts in the "_XSETTINGS_SETTINGS"
// property, written as such a manager writes it: byte order, serial, count,
// then each setting with its type, name (padded to four bytes), serial and
// value. Tests build the data of any manager with it, and a real-display
// test's stand-in settings manager publishes it.

#include <QtCore/QByteArray>

#include <cstdint>
#include <variant>

namespace testsupport {

struct XSettingColor {
    uint16_t red = 0, green = 0, blue = 0, alpha = 0xffff;
};

struct XSetting {
    QByteArray name;
    std::variant<int32_t, QByteArray, XSettingColor> value;
};

class XSettingsData {
public:
    explicit XSettingsData(bool msbFirst = false) : msb_(msbFirst) {}

    QByteArray Bytes(const std::vector<XSetting>& settings, uint32_t serial = 7) const
    {
        QByteArray data;
        data.append(char(msb_ ? 1 : 0)).append(3, '\0');
        Put(data, serial, 4);
        Put(data, uint32_t(settings.size()), 4);
        for (const XSetting& s : settings) {
            data.append(char(s.value.index())).append('\0');
            Put(data, uint32_t(s.name.size()), 2);
            Padded(data, s.name);
            Put(data, serial, 4);
            if (const auto* number = std::get_if<int32_t>(&s.value)) {
                Put(data, uint32_t(*number), 4);
            } else if (const auto* text = std::get_if<QByteArray>(&s.value)) {
                Put(data, uint32_t(text->size()), 4);
                Padded(data, *text);
            } else {
                const auto& color = std::get<XSettingColor>(s.value);
                for (const uint16_t part : {color.red, color.green, color.blue, color.alpha})
                    Put(data, part, 2);
            }
        }
        return data;
    }

private:
    void Put(QByteArray& data, uint32_t value, int bytes) const
    {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (msb_ ? bytes - 1 - i : i);
            data.append(char(value >> shift & 0xff));
        }
    }

    static void Padded(QByteArray& data, const QByteArray& text)
    {
        data.append(text).append((4 - text.size() % 4) % 4, '\0');
    }

    bool msb_;
};

} // namespace testsupport
