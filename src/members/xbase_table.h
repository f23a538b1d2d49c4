#pragma once
// Free xBase tables (.dbf) as sites exchange them: the address import file and the raw postal
// file. Read: the live records with every field as text (code page 950 decoded, trailing blanks
// dropped). Written: character fields only, in code page 950.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/import_file.h"

namespace hd::members {

struct XbaseField {
    std::string name;  // lower case
    char type = 'C';
    int length = 0;
};

struct XbaseTable {
    std::vector<XbaseField> fields;
    std::vector<std::vector<std::string>> rows;
    std::vector<uint32_t> recnos;                   // each row's record number in the file (1 for the first)
    int fieldIndex(const std::string& name) const;  // -1 when absent (name in any case)
};

// nullopt, with the reason in `error` (as a message says it), when the file cannot be read, is no
// regular file, is larger than `cap` bytes (nothing is read then; read as the imports read, see
// platform/text/import_file.h), is no table file, holds another number of records than its header
// counts (a file cut short, a count damaged), or has a record whose deletion mark is damaged or a
// field with a NUL or with bytes that are not code page 950: a damaged file gives no rows at all.
std::optional<XbaseTable> readXbase(const std::string& path, std::string* error = nullptr,
                                    std::uintmax_t cap = importfile::kAddressFileCap);
// Writes the table (character fields at their lengths, values cut or padded), replacing the file;
// false when it could not be written.
bool writeXbase(const std::string& path, const XbaseTable& t);

}  // namespace hd::members
