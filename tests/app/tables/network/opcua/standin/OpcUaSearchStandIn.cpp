// A browse library of our own in place of the real one, for the tests. It
// answers from "OPC_UA_Search.script" beside itself and appends what it was
// asked to "OPC_UA_Search.log" there: "load", the server record of
// opcua_client_begin, each opcua_return_variable index, "unload".
//
// Script: the first line is the count opcua_client_begin returns; each
// further line is a variable, tab-separated: namespace index, identifier
// type, numeric, Guid groups 1 to 3 (hexadecimal), the 8 last Guid bytes as
// 16 hexadecimal digits, data type, access level, string identifier, byte
// string, display name; a text "\N" is given as a null pointer.
//
// The texts belong to the library: at unload they are overwritten and
// freed, so that a caller reading them afterwards sees garbage, and the
// sanitizers see a read of freed memory.
//
// Built without opcua_return_variable when OPC_UA_SEARCH_PARTIAL is set.

#include "platform/core/runtime/OpcUaSearchAbi.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Variable {
    opcua_structure record{};
    std::vector<char*> texts; // owned, freed at unload
};

std::string Folder;
int Count = 0;
std::vector<Variable>* Variables = nullptr;

void Log(const std::string& line)
{
    if (FILE* log = std::fopen((Folder + "/OPC_UA_Search.log").c_str(), "a")) {
        std::fputs((line + "\n").c_str(), log);
        std::fclose(log);
    }
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

char* Text(Variable& v, const std::string& field)
{
    if (field == "\\N")
        return nullptr;
    char* text = static_cast<char*>(std::malloc(field.size() + 1));
    std::memcpy(text, field.c_str(), field.size() + 1);
    v.texts.push_back(text);
    return text;
}

unsigned long Hex(const std::string& text)
{
    return std::strtoul(text.c_str(), nullptr, 16);
}

void ReadScript()
{
    FILE* script = std::fopen((Folder + "/OPC_UA_Search.script").c_str(), "r");
    if (!script)
        return;
    char buffer[4096];
    bool first = true;
    while (std::fgets(buffer, sizeof buffer, script)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (first) {
            Count = std::atoi(line.c_str());
            first = false;
            continue;
        }
        const std::vector<std::string> f = Split(line);
        if (f.size() < 12)
            continue;
        Variable v;
        opcua_structure& r = v.record;
        r.nameSpaceIndex = uint16_t(std::atoi(f[0].c_str()));
        r.identifierType = uint16_t(std::atoi(f[1].c_str()));
        r.numeric = uint32_t(std::strtoul(f[2].c_str(), nullptr, 10));
        r.guide1 = uint32_t(Hex(f[3]));
        r.guide2 = uint16_t(Hex(f[4]));
        r.guide3 = uint16_t(Hex(f[5]));
        for (int i = 0; i < 8 && size_t(2 * i + 2) <= f[6].size(); ++i)
            r.guide4[i] = uint8_t(Hex(f[6].substr(size_t(2 * i), 2)));
        r.dataType = std::atoi(f[7].c_str());
        r.accessLevel = uint8_t(std::atoi(f[8].c_str()));
        r.stringname = Text(v, f[9]);
        r.byteString = Text(v, f[10]);
        r.displayName = Text(v, f[11]);
        r.stringLength = r.stringname ? uint32_t(std::strlen(r.stringname)) : 0;
        r.displayNameLength = r.displayName ? uint32_t(std::strlen(r.displayName)) : 0;
        Variables->push_back(v);
    }
    std::fclose(script);
}

std::string Shown(const char* text)
{
    return text ? text : "\\N";
}

struct Library {
    Library()
    {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&Log), &info) && info.dli_fname) {
            Folder = info.dli_fname;
            Folder = Folder.substr(0, Folder.rfind('/'));
        }
        Variables = new std::vector<Variable>;
        ReadScript();
        Log("load");
    }
    ~Library()
    {
        for (Variable& v : *Variables) {
            for (char* text : v.texts) {
                std::memset(text, '#', std::strlen(text));
                std::free(text);
            }
        }
        delete Variables;
        Variables = nullptr;
        Log("unload");
    }
} The_Library;

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t opcua_client_begin(opcua_server_to_discover server)
{
    Log("begin\t" + Shown(server.server_address) + "\t" + std::to_string(server.user_pass_auth_flag) + "\t"
        + Shown(server.username) + "\t" + Shown(server.password) + "\t" + Shown(server.cert) + "\t"
        + Shown(server.priv_key) + "\t" + std::to_string(server.security_type) + "\t"
        + std::to_string(server.security_policy));
    return Count;
}

#ifndef OPC_UA_SEARCH_PARTIAL
extern "C" __attribute__((visibility("default"))) void opcua_return_variable(opcua_structure* buffer, int32_t index)
{
    Log("variable\t" + std::to_string(index));
    if (index >= 0 && size_t(index) < Variables->size())
        *buffer = (*Variables)[size_t(index)].record;
}
#endif
