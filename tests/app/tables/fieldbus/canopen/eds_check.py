#!/usr/bin/env python3
"""Reads an EDS as a configuration tool would: strict configparser, no
interpolation. Prints the section names in file order; exits with a reason
when the file does not hold together (a SubNumber that its sub-sections do
not match, a SupportedObjects that its lines do not match, a listed index
without its section, an object that no list names)."""
import configparser
import re
import sys


def fail(reason):
    print(reason, file=sys.stderr)
    sys.exit(1)


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("ascii")
    except UnicodeDecodeError as e:
        fail("not ASCII: %s" % e)
    parser = configparser.ConfigParser(strict=True, interpolation=None)
    parser.optionxform = str
    try:
        parser.read_string(text, source=path)
    except configparser.Error as e:
        fail("unreadable: %s" % e)
    sections = parser.sections()
    listed = set()
    for name in ("MandatoryObjects", "OptionalObjects", "ManufacturerObjects"):
        if name not in parser:
            fail("missing [%s]" % name)
        keys = parser[name]
        count = int(keys["SupportedObjects"])
        numbers = sorted(int(k) for k in keys if k != "SupportedObjects")
        if numbers != list(range(1, count + 1)):
            fail("[%s] SupportedObjects=%d but lines %s" % (name, count, numbers))
        for k in keys:
            if k == "SupportedObjects":
                continue
            value = keys[k]
            if not re.fullmatch(r"0x[0-9A-F]{4}", value):
                fail("[%s] %s=%s is no index" % (name, k, value))
            if value[2:] not in parser:
                fail("[%s] lists %s without its section" % (name, value))
            listed.add(value[2:])
    for name in sections:
        match = re.fullmatch(r"([0-9A-F]{4})(sub([0-9A-F]+))?", name)
        if not match:
            continue
        index, sub = match.group(1), match.group(2)
        if sub is None and index not in listed:
            fail("[%s] is listed nowhere" % name)
        if sub is not None and index not in parser:
            fail("[%s] has no head [%s]" % (name, index))
        if sub is None and "SubNumber" in parser[name]:
            subs = [s for s in sections if s.startswith(index + "sub")]
            if len(subs) != int(parser[name]["SubNumber"]):
                fail("[%s] SubNumber=%s but %d sub-sections" % (name, parser[name]["SubNumber"], len(subs)))
    for name in sections:
        print(name)


if __name__ == "__main__":
    main(sys.argv[1])
