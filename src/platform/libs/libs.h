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
//
// A library that cannot be had is an error of the action that needed it, not of the program: the
// call throws Unavailable, which the window's error place says with the library and the loader's
// reason (ui/forms/window_errors.h); the action stops and the program goes on. A later call tries
// the library again.
#include <stdexcept>
#include <string>
#include <vector>

namespace hd::libs {

// A library that could not be loaded (or lacks a function the program calls).
class Unavailable : public std::runtime_error {
public:
    Unavailable(std::string library, std::string reason);
    const std::string library;  // its name as the system loads it: "libqrencode.so.4"
    const std::string reason;   // the loader's words
    // What the user is told: "無法載入程式庫 libqrencode.so.4(QR碼):<reason>".
    std::string told(bool english = false) const;
};

// The function `name` of the library `soname` ("libpq.so.5"), the library opened when first asked
// for. Throws Unavailable when the library or the function cannot be had.
void* symbol(const char* soname, const char* name);

// The function `name` of one of this system's own modules (`file`, "libhdjs.so"): a shared object
// built beside the programs that holds the part of the program needing a large library, so that a
// start maps neither. Looked for beside the running program, then in the build's folder of
// programs; opened when first asked for and kept. Throws Unavailable, naming the module, when
// neither place gives it.
void* moduleSymbol(const char* file, const char* name);

// The libraries opened on first use: the name the system loads each by, and what it serves.
struct Library {
    std::string soname;
    std::string serves;  // "QR碼" …
};
const std::vector<Library>& libraries();

}  // namespace hd::libs

// One function of a library: its return type, name, parameters and the arguments that pass them on.
#define HD_LIB_FUNCTION(soname, ret, name, params, args)                                      \
    extern "C" ret name params {                                                             \
        static const auto real = reinterpret_cast<ret(*) params>(hd::libs::symbol(soname, #name)); \
        return real args;                                                                    \
    }
