#pragma once
// Repair of the headers of xBase table files (.dbf) and memo files (.fpt) that sites bring along.
// These work on the raw bytes of any such file, not through our database layer: each call opens the
// file, rewrites at most the header fields named below, and closes it. Records, memo blocks and
// every other header byte are never touched, and a malformed file is refused, never trusted.
//
// Table header fields used: offset 0 type byte, 4 record count (4 bytes, low byte first), 8 header
// length (2 bytes, low first), 10 record length (2 bytes, low first). Memo header: offset 0 next
// free block (4 bytes, high first), 4 two unused bytes (written as zeros), 6 block size (2 bytes,
// high first).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace hd::core {

// ---- byte conversions of the two formats

// The 2 bytes of `n` (below 65,536; higher bits are dropped), low byte first.
std::string Dec2Word(std::uint32_t n);
// Up to 2 bytes, low byte first; a missing byte counts as 0.
std::uint32_t Word2Dec(std::string_view bytes);
// Any number of bytes, most significant first (past eight bytes only the low 64 bits remain).
std::uint64_t UnMSBLSB(std::string_view bytes);
// `count` bytes of `n`, most significant first.
std::string ToMSBLSB(std::uint64_t n, int count = 1);

// Type bytes taken as a table file's format version: 02 03 30 31 32 43 63 83 8B CB F5 FB.
bool isDbfTypeByte(unsigned char b);

// Error codes of UFIXDBF and UFIXFPT. A file that cannot be opened gives minus its errno instead.
enum : int {
    kFixTooShort = -11,     // table: 64 bytes or shorter; memo: shorter than its 8 header bytes
    kFixBadType = -12,      // the type byte is not a valid one
    kFixBadHeader = -13,    // the header length is larger than the file, or 64 or less
    kFixNoRecordLen = -14,  // the record length is 0, so no record count can be worked out
};

// Recomputes the record count of a table file from its size and writes it when it differs.
// Returns a negative error code (nothing written), 0 when the count was already right, or the
// file's type byte after a repair.
int UFIXDBF(const std::filesystem::path& file);

// Rewrites the next-free-block pointer of a memo file from its size: the whole part of the size
// divided by the block size (a stored block size of 0 counts as 1). Returns 0, or a negative error
// code with nothing written.
int UFIXFPT(const std::filesystem::path& file);

// Results of FixTable beyond the number of repairs (0, 1 or 2).
enum : int {
    kFixNoFile = -1,     // no file named, and none chosen in the file dialog
    kFixOpenError = -2,  // the file cannot be opened
    kFixRefused = -3,    // too short, header length or record length unusable: nothing written
    kFixNoBackup = -4,   // the backup copy could not be made: nothing written
};

// Checks and repairs the type byte (an invalid one becomes 30 hex) and the record count of a table
// file. An empty path asks for the file in the file dialog. `backup` 1: copy the file first to the
// name with its last four characters replaced by ".FIX" (GOODS.DBF -> GOODS.FIX; a name of four
// characters or fewer gets ".FIX" added). `display` 1: each step is reported through `tell`.
// The file is refused before anything is written when UFIXDBF would refuse its size, header length
// or record length.
int FixTable(const std::string& file = "", int backup = 0, int display = 0, const Tell& tell = {});

// The backup name FixTable copies to.
std::filesystem::path fixBackupPath(const std::filesystem::path& file);

}  // namespace hd::core
