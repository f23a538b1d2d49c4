#pragma once
// Free xBase tables (.dbf) as sites exchange them: the address import file and the raw postal
// file. Read: the live records with every field as text (code page 950 decoded, trailing blanks
// dropped). Written: character fields only, in code page 950.
#include <optional>
#include <string>
#include <vector>

namespace hd::members {

struct XbaseField {
    std::string name;  // lower case
    char type = 'C';
    int length = 0;
};

struct XbaseTable {
    std::vector<XbaseField> fields;
    std::vector<std::vector<std::string>> rows;
    int fieldIndex(const std::string& name) const;  // -1 when absent (name in any case)
};

// nullopt, with the reason in `error`, when the file cannot be read or is no table file.
std::optional<XbaseTable> readXbase(const std::string& path, std::string* error = nullptr);
// Writes the table (character fields at their lengths, values cut or padded), replacing the file;
// false when it could not be written.
bool writeXbase(const std::string& path, const XbaseTable& t);

}  // namespace hd::members
