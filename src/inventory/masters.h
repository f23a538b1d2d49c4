#pragma once
// What the goods, supplier, station, catalogue and phrase windows decide without a window: the
// searches of their search dialogs, the category list, the copy of one item's or supplier's data
// into the row being edited, the checks of a save and a delete, supplier numbers, phrase line
// numbers, the rows of the goods and supplier reports, and the catalogue's tab order, which the
// sales screen shares.
//
// The selections leave their rows in a work cursor of the caller's session under a fresh name
// (tempfile 'C'), select it and return the name; the caller closes it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/counters.h"
#include "core/outcome.h"
#include "platform/db/session.h"

namespace hd::inventory {

// ---------------------------------------------------------------- goods

// The 25 fields the copy-from carries into the item being edited; its own number, date, photo,
// label mark, stock, further prices and loan stay.
const std::array<const char*, 25>& goodsCopyFields();
// Puts those fields of the stored item `goodno` (as last saved) into the current row of `target`;
// nothing is written to the table. False, with the row untouched, when no item has that number.
bool copyGoodsFrom(db::Database& db, db::Cursor& target, const std::string& goodno);

// Why the current goods row may not be saved ("貨品代號沒有輸入"; "逾時每(分)不可為0" for a
// timed item, or the member-entry item of 4/370, without unit minutes whose overtime check-out
// would price by a step of 0 minutes), or nothing.
core::Outcome goodsSaveRefusal(db::Cursor& goods);
// The question a save asks before it keeps a barcode another live item holds already (a copied
// item keeps the original's, and a scan then sells the original): that item named, No ready, the
// barcode box the one to type again. Nothing for a blank barcode or one no other item holds.
core::Outcome sharedBarcodeQuestion(db::Database& db, db::Cursor& goods);
// Why the stored item may not be deleted, or nothing: it is out on loan (its open loan is named), or
// a visit holds it in use, inside or billed into an open sale not yet stored (its batch is named).
core::Outcome goodsDeleteRefusal(db::Database& db, const std::string& goodno);
// The account's cost right: its USERMARK row exists and has costmk 1.
bool costRight(db::Database& db, const std::string& account);

// The criteria of the goods search: each, when not blank, must be contained in its field.
struct GoodsCriteria {
    std::string name, spec, barcode, maker;
};
// GOODS rows (stopped items too) meeting every given criterion, in goods-number order.
std::string selectGoods(db::DataSession& s, const GoodsCriteria& c);
// Every goods number once, stopped items too, in number order (the catalogue cell's search list); ""
// when GOODS holds none (the window says kNoGoodsFound).
inline const core::Outcome kNoGoodsFound = core::Outcome::info("查無資料");
std::string everyGoods(db::DataSession& s);
// Every distinct non-blank kind of GOODS, in code page 950 order, one field `kindno`; "" when
// GOODS holds no row (the window says kNoGoodsFound).
std::string distinctKinds(db::DataSession& s);
// The kind test of the goods report: `kindno` equals the kind over the kind's first 10 places,
// both taken at 10 places with blanks, so a kind of up to 10 places finds exactly its items and a
// longer one every kind that begins with its first 10.
bool kindMatches(std::string_view kindno, std::string_view kind);
// The goods report's rows: every field of the items from `from` to `to` (each taken at 20
// places), both included, of the kind when it is not blank, in goods-number order; "" when none.
std::string selectGoodsReport(db::DataSession& s, const std::string& from, const std::string& to,
                              const std::string& kind);

// ---------------------------------------------------------------- suppliers

// The 16 fields the supplier copy-from carries; the number and entry date stay.
const std::array<const char*, 16>& supplierCopyFields();
bool copySupplierFrom(db::Database& db, db::Cursor& target, const std::string& supno);

struct SupplierCriteria {
    std::string tel, name, address, idno;
};
// SUP rows meeting every given criterion, in number order: telephone, name and company address
// contain the text; the business number begins with the typed one.
std::string selectSuppliers(db::DataSession& s, const SupplierCriteria& c);
// The supplier report's rows: every field of the suppliers from `from` to `to` (each taken at
// 10 places), both included, whose company address contains `address` when it is not blank;
// "" when none.
std::string selectSupplierReport(db::DataSession& s, const std::string& from, const std::string& to,
                                 const std::string& address);
// Serial supplier numbers (string 1 position 301 '0') and the next one: type '0' a look without a
// lock, '1' taken and stored; the head is string 1 position 302.
bool serialSupplierNumbers();
core::Counted supplierNumber(char type);

// ---------------------------------------------------------------- stations

// MACH rows whose name contains `name` (every row when it is blank), in code order.
std::string selectStations(db::DataSession& s, const std::string& name);

// ---------------------------------------------------------------- warehouses

// STOCK rows whose name contains `name` as typed (every row when it is blank), in number order.
std::string selectWarehouses(db::DataSession& s, const std::string& name);

// ---------------------------------------------------------------- catalogue pages

// The 20 cells of a page stand in 5 rows of 4: row r, column c edits goodno(4(r-1)+c).
int cellField(int row, int column);

// One page as the sales screen shows it: its tab key is `tindex` followed by `thno`, 14 places
// with blanks, ordered by code page 950 bytes (a blank sort key first, 10 before 9).
struct CatalogueTab {
    std::string thno, thname, key;
};
std::string tabOrderKey(std::string_view tindex, std::string_view thno);
// Every page in tab order.
std::vector<CatalogueTab> catalogueTabs(db::Database& db);
// The `count` pages after the key, and the `count` pages before it (in tab order).
std::vector<CatalogueTab> tabsAfter(db::Database& db, const std::string& key, int count = 6);
std::vector<CatalogueTab> tabsBefore(db::Database& db, const std::string& key, int count = 6);

// A tile of a page: blank `goodno` hides it; a number GOODS lacks gives no name and zeros.
struct CatalogueTile {
    std::string goodno, goodname;
    Decimal listprice, tunitqty;
};
// The 20 tiles of page `thno` (the first page with that number); all blank when there is none.
std::array<CatalogueTile, 20> catalogueTiles(db::Database& db, const std::string& thno);

// ---------------------------------------------------------------- phrases

// The next line number of the title on the current row of `phmst`: its counter `imaxno` plus
// one, kept in the row (saved with the title, dropped by its undo).
int64_t takePhraseNumber(db::Cursor& phmst);

}  // namespace hd::inventory
