#pragma once

// What passes between the program and the OPC UA browse library
// ("libOPC_UA_Search.so" beside the executable): the server record handed to
// opcua_client_begin by value, the variable record opcua_return_variable
// fills, and the two entry points, all with the platform's C layout. Texts
// are zero-terminated UTF-8 and belong to the library until it is released.
//
// No Qt here: a browse library of our own (the tests' stand-in) builds
// against this header alone.

#include <cstddef>
#include <cstdint>

extern "C" {

struct opcua_server_to_discover {
    const char* server_address;
    int32_t user_pass_auth_flag; // 0 anonymous, 1 user name and password, 2 certificate
    const char* username;
    const char* password;
    const char* cert;
    const char* priv_key;
    int32_t security_type;   // 0 None, 1 Sign, 2 Sign and Encrypt
    int32_t security_policy; // 0 None .. 5 AES 256 SHA 256 RSA PSS
};

struct opcua_structure {
    uint16_t nameSpaceIndex;
    uint16_t identifierType; // 0 numeric, 3 string, 4 Guid, 5 byte string
    uint32_t numeric;
    const char* stringname;
    uint32_t stringLength; // not used: texts end at their zero
    uint32_t guide1;
    uint16_t guide2;
    uint16_t guide3;
    uint8_t guide4[8];
    const char* byteString;
    uint32_t byteStringLength;
    const char* displayName;
    uint32_t displayNameLength;
    int32_t dataType;
    uint8_t accessLevel; // bit 0 readable, bit 1 writable; 0 both
    uint8_t spare[3];
};

using opcua_client_begin_entry = int32_t (*)(opcua_server_to_discover);
using opcua_return_variable_entry = void (*)(opcua_structure*, int32_t);

} // extern "C"

// The layouts a library built for this platform expects: 32 and 56 bytes
// with 4-byte pointers, 56 and 80 bytes with 8-byte ones.
static_assert(offsetof(opcua_server_to_discover, user_pass_auth_flag) == sizeof(void*));
static_assert(offsetof(opcua_server_to_discover, username) == 2 * sizeof(void*));
static_assert(offsetof(opcua_server_to_discover, security_type) == 6 * sizeof(void*));
static_assert(sizeof(opcua_server_to_discover) == (sizeof(void*) == 4 ? 32 : 56));
static_assert(offsetof(opcua_structure, numeric) == 4);
static_assert(offsetof(opcua_structure, stringname) == 8);
static_assert(offsetof(opcua_structure, guide1) == (sizeof(void*) == 4 ? 16 : 20));
static_assert(offsetof(opcua_structure, guide4) == (sizeof(void*) == 4 ? 24 : 28));
static_assert(offsetof(opcua_structure, byteString) == (sizeof(void*) == 4 ? 32 : 40));
static_assert(offsetof(opcua_structure, displayName) == (sizeof(void*) == 4 ? 40 : 56));
static_assert(offsetof(opcua_structure, dataType) == (sizeof(void*) == 4 ? 48 : 68));
static_assert(offsetof(opcua_structure, accessLevel) == (sizeof(void*) == 4 ? 52 : 72));
static_assert(sizeof(opcua_structure) == (sizeof(void*) == 4 ? 56 : 80));

// The library's name and entry points, looked up by these 8-bit names.
inline constexpr const char* OPC_UA_Search_Name = "OPC_UA_Search";
inline constexpr const char* OPC_UA_Client_Begin_Name = "opcua_client_begin";
inline constexpr const char* OPC_UA_Return_Variable_Name = "opcua_return_variable";
