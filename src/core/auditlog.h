#pragma once
// The audit log `syszdlog`, a free table of the working folder that every station appends to.
#include <filesystem>
#include <string>

#include "core/outcome.h"

namespace hd::core {

// Creates the audit table when it is missing.
void Crtzdlog();
bool auditTableExists();

// Writes one row unless string 1 position 104 is '0'. `kind` 'SQL' belongs to a server back end
// this system never enables and is written like 'DBF'. A missing table is made first. Never throws:
// while another station holds the table (its archive) the row waits a moment, then is kept and
// written before the next row, or at shutdown (flushAuditLog).
void insertlog(const std::string& caption, const std::string& document, const std::string& command,
               const std::string& mark, const std::string& note, const std::string& table = "",
               const std::string& kind = "DBF", const std::string& remark = "");

// Writes the rows insertlog kept back (load type 0 calls it).
void flushAuditLog();

// The command word as stored: NEWBTN "新增", SAVEBTN "存檔", … (English with the switch); others unchanged.
std::string auditCommand(const std::string& word, bool english);

// The archive step of start-up: with more than 10,000 rows (marked ones counted) the live rows go
// to upd/zdlog<YYYYMMDD>_<HH>.csv and the table is emptied — only once the file is written whole.
// An archive of the same date and hour keeps the earlier file: the new one takes a suffix "_2", "_3"….
// While another station has the table open the user may postpone (the table stays as it is).
// The note while it works, the question and a failure are said through `tell`. Returns the file
// written, or an empty path.
std::filesystem::path archiveAuditLog(const Tell& tell);

}  // namespace hd::core
