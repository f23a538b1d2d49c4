/*
 * Reads and writes .dbf tables as one byte string in memory. readXbase checks the header, the
 * field definitions and the record count before it decodes records, and the first fault ends the
 * read with nullopt, so a caller gets a whole table or none. writeXbase appends header,
 * definitions, records and end mark in file order and saves them in one go.
 */
#include "members/xbase_table.h"

#include <algorithm>
#include <cctype>

#include "core/dbfrepair.h"
#include "platform/files/private_files.h"
#include "platform/text/cp950.h"

namespace hd::members {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Least significant byte first, so the loop runs from the last byte down: bytes 0x10 0x27 give
// 0x2710, 10000. The caller must know that `n` bytes exist at `at`; readXbase tests for 33 before
// its calls.
uint32_t le(const std::string& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

void putLe(std::string& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

int XbaseTable::fieldIndex(const std::string& name) const {
    const std::string n = lower(name);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == n) return static_cast<int>(i);
    return -1;
}

std::optional<XbaseTable> readXbase(const std::string& path, std::string* error, std::uintmax_t cap) {
    auto fail = [error](std::string why) -> std::optional<XbaseTable> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    importfile::Refusal refused;
    const std::optional<std::string> bytes = importfile::CappedFile::readAll(path, cap, &refused);
    if (!bytes) return fail(refused.what);
    const std::string& b = *bytes;
    if (b.size() < 33 || !core::isDbfTypeByte(static_cast<unsigned char>(b[0]))) return fail("不是資料表檔");
    const uint32_t count = le(b, 4, 4), header = le(b, 8, 2), recordLen = le(b, 10, 2);
    // These bounds protect the arithmetic below: the body size cannot wrap below zero, and the
    // division by the record length has no zero divisor.
    if (header > b.size() || header < 33 || recordLen == 0) return fail("檔頭損壞");
    XbaseTable t;
    size_t offset = 1;  // the deletion mark comes first
    std::vector<size_t> at;
    for (size_t p = 32; p + 32 <= header && b[p] != '\x0D'; p += 32) {
        XbaseField f;
        const std::string raw = b.substr(p, 11);
        f.name = lower(raw.substr(0, raw.find('\0')));
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(b[p + 11])));
        f.length = static_cast<unsigned char>(b[p + 16]);
        // For character fields the next byte is the high part of the length: 44 and 1 make 300.
        // Other types keep their decimal count there, so it is left out.
        if (f.type == 'C') f.length += 256 * static_cast<unsigned char>(b[p + 17]);
        at.push_back(offset);
        offset += f.length;
        t.fields.push_back(f);
    }
    // A record may be longer than its fields but not shorter; this keeps the field slices below
    // inside their record.
    if (offset > recordLen) return fail("欄位定義損壞");
    // The header's count must be the records the file holds: a file cut short holds fewer, and one
    // whose count was damaged more; either is refused whole, never read as far as the count goes.
    // The records may be followed by the end-of-file mark alone.
    const uint64_t body = b.size() - header, held = body / recordLen, left = body % recordLen;
    const bool endMark = left == 1 && b.back() == '\x1A';
    if (held != count || (left != 0 && !endMark))
        return fail("記錄筆數不符(檔頭記載" + std::to_string(count) + "筆,檔案存有" + std::to_string(held) +
                    "筆" + (left != 0 && !endMark ? "又" + std::to_string(left) + "位元組" : "") + ")");
    std::string text;
    for (uint32_t r = 0; r < count; ++r) {
        const size_t start = header + static_cast<size_t>(r) * recordLen;
        const std::string where = "第" + std::to_string(r + 1) + "筆: ";
        // A deleted record is skipped but still counted: with the second of three deleted, recnos
        // holds 1 and 3.
        if (b[start] == '*') continue;
        if (b[start] != ' ') return fail(where + "刪除記號損壞");
        std::vector<std::string> row;
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const std::string_view v(b.data() + start + at[i], static_cast<size_t>(t.fields[i].length));
            if (v.find('\0') != std::string_view::npos)
                return fail(where + "欄位" + t.fields[i].name + "含有NUL字元");
            if (!cp950::fromCp950Exact(v, text))
                return fail(where + "欄位" + t.fields[i].name + "無法以Big5(950)解讀");
            row.emplace_back(cp950::rtrim(text));
        }
        t.rows.push_back(std::move(row));
        t.recnos.push_back(r + 1);
    }
    return t;
}

bool writeXbase(const std::string& path, const XbaseTable& t) {
    int recordLen = 1;
    for (const auto& f : t.fields) recordLen += f.length;
    // 32 fixed bytes, 32 for each field and the closing 0x0D: two fields give 97, where the first
    // record starts.
    const uint32_t header = static_cast<uint32_t>(32 + 32 * t.fields.size() + 1);
    std::string b;
    b += '\x03';
    b += static_cast<char>(124);  // last update: the year less 1900, month, day (not read back)
    b += '\x01';
    b += '\x01';
    putLe(b, static_cast<uint32_t>(t.rows.size()), 4);
    putLe(b, header, 2);
    putLe(b, static_cast<uint32_t>(recordLen), 2);
    b += std::string(17, '\0');
    b += '\x78';  // the code page mark of Traditional Chinese (950)
    b += std::string(2, '\0');
    for (const auto& f : t.fields) {
        // Ten characters at most, so that the 11-byte name has room for its closing NUL.
        std::string name = f.name.substr(0, 10);
        name.resize(11, '\0');
        b += name;
        // Rows hold text, so the type is C whatever `type` says. The length is split the way
        // readXbase joins it: 300 becomes 44 and 1.
        b += 'C';
        b += std::string(4, '\0');
        b += static_cast<char>(f.length & 0xFF);
        b += static_cast<char>((f.length >> 8) & 0xFF);
        b += std::string(14, '\0');
    }
    b += '\x0D';
    for (const auto& row : t.rows) {
        b += ' ';
        // A row with fewer values than fields gets blanks for the rest, which keeps the record at
        // its full length.
        for (size_t i = 0; i < t.fields.size(); ++i)
            b += cp950::toCp950(cp950::pad(i < row.size() ? row[i] : std::string(), t.fields[i].length));
    }
    b += '\x1A';
    return files::writePrivateFile(path, b);
}

}  // namespace hd::members
