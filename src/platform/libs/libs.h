#pragma once
// The outside C libraries that most starts never need (the database server's client, HTTP and mail,
// printing through CUPS, spreadsheets, barcodes and QR codes, the Chinese conversion dictionaries,
// the cryptography of passwords and e-invoices) are not loaded with the program: each function of
// theirs that the program calls is defined here with the library's own declaration, and opens its
// library the first time it is called. Code calls them as it always did (PQexec, curl_easy_perform …);
// a start that uses none of them maps none of them.
//
// To call one more function of such a library: add its line to the library's file here (the
// compiler checks it against the library's header).
#include <string>

namespace hd::libs {

// The function `name` of the library `soname` ("libpq.so.5"), the library opened when first asked
// for. Throws std::runtime_error when the library or the function cannot be had.
void* symbol(const char* soname, const char* name);

}  // namespace hd::libs

// One function of a library: its return type, name, parameters and the arguments that pass them on.
#define HD_LIB_FUNCTION(soname, ret, name, params, args)                                      \
    extern "C" ret name params {                                                             \
        static const auto real = reinterpret_cast<ret(*) params>(hd::libs::symbol(soname, #name)); \
        return real args;                                                                    \
    }
