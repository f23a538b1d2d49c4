/*
 * Moves documents between a window's cursors and the stored tables. storeDocument() works in the
 * order header, old lines, new lines, and stops with false at the first refused commit; it neither
 * begins nor ends a transaction, so the caller has to. Once the caller has committed, showStored()
 * brings the window's views back onto the document.
 */
#include "inventory/document_store.h"

#include <algorithm>

namespace hd::inventory {

core::Outcome documentSaveFailed() {
    return core::Outcome::info("存檔不成功,請重存!");
}

core::Outcome documentNumberOnFile() {
    return core::Outcome::info("此編號已存在檔內", "tradeno");
}

bool storeDocument(db::Database& db, const char* headerTable, const char* tag, bool mayExist,
                   db::Cursor& header, const std::string& tradeno,
                   const std::function<void(db::Cursor&)>& fixHeader, const char* lineTable,
                   db::Cursor& lines, const std::vector<std::vector<db::Value>>& rows,
                   const std::function<void(db::Cursor&, size_t)>& fixLine) {
    // A session of its own keeps the positions and buffers of the window's cursors out of these
    // writes.
    db::DataSession w(db);
    db::Cursor& h = w.use(headerTable, "document_h");
    h.setBuffering(db::Buffering::Row);
    h.setOrder(tag);
    // With mayExist false no search is made and a row is appended at once.
    if (!mayExist || !h.seek(tradeno, true)) h.appendBlank();
    for (const db::FieldDef& f : h.def().fields) {
        const int i = header.fieldIndex(f.name);
        if (i >= 0) h.replace(f.name, header.value(i));
    }
    // Set after the copy, so the given number wins over the one in the window's header; fixHeader
    // runs last and sees both.
    h.replace("tradeno", db::Value(tradeno));
    if (fixHeader) fixHeader(h);
    if (!h.commit(false, true).ok) return false;
    const db::TableDef& lt = *db.tableDef(lineTable);
    // The old lines must be marked before the new ones are committed, since the same condition
    // would match those too.
    db.execute(db::Sql("UPDATE ") + db::Sql::tableName(db.catalogue(), lineTable) +
                   R"( SET "_del" = 1 WHERE "_del" = 0 AND "tradeno" = ?)",
               {db::Database::toSql(db::Value(tradeno).fitted(*lt.field("tradeno")), db::FieldType::C)});
    db::Cursor& li = w.use(lineTable, "document_l");
    li.setBuffering(db::Buffering::Table);
    for (size_t i = 0; i < rows.size(); ++i) {
        li.appendBlank();
        for (const db::FieldDef& f : li.def().fields) {
            const int at = lines.fieldIndex(f.name);
            // Empty values are skipped, so the field keeps what appendBlank() gave it. Each row
            // must be as long as the field list of `lines`.
            if (at >= 0 && !rows[i][static_cast<size_t>(at)].isEmptyValue())
                li.replace(f.name, rows[i][static_cast<size_t>(at)]);
        }
        li.replace("tradeno", db::Value(tradeno));
        if (fixLine) fixLine(li, i);
    }
    return li.commit(true, true).ok;
}

void showStored(db::Cursor& header, db::Cursor& lines, const std::string& tradeno) {
    // Unsaved edits are dropped first, so that the re-read views show what was stored.
    header.revert(false);
    lines.revert(true);
    header.requery();
    if (!header.locateEqual({{"tradeno", db::Value(tradeno)}})) header.goTop();
    lines.requery();
}

void appendInLineOrder(db::Cursor& work, db::Cursor& lines, const std::function<void(db::Cursor&)>& each) {
    std::vector<std::vector<db::Value>> rows;
    lines.scan([&](db::Cursor& l) {
        rows.push_back(l.row());
        return true;
    });
    const int at = lines.fieldIndex("line_no");
    // A stable sort: line numbers 2, 1, 2 become 1, 2, 2 with the two 2s in the order they were
    // scanned.
    std::stable_sort(rows.begin(), rows.end(), [at](const auto& a, const auto& b) {
        return a[static_cast<size_t>(at)].number() < b[static_cast<size_t>(at)].number();
    });
    for (const auto& r : rows) {
        work.appendBlank();
        for (int i = 0; i < lines.fieldCount(); ++i)
            if (!r[static_cast<size_t>(i)].isEmptyValue())
                work.replace(lines.def().fields[static_cast<size_t>(i)].name, r[static_cast<size_t>(i)]);
        if (each) each(work);
    }
}

}  // namespace hd::inventory
