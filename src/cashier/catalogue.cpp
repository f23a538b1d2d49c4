/*
 * Reads the catalogue by key instead of by offset: each page turn asks for the POSGSET rows beyond
 * the index and number of a page already on the tabs, so rows added or removed meanwhile do not
 * shift the window. The page queries share one row reader. The only state kept is the six slots,
 * which both turns take as their starting point and then refill through fill.
 */
#include "cashier/catalogue.h"

#include "cashier/cashier_rules.h"
#include "cashier/reads.h"
#include "platform/text/cp950.h"

namespace hd::cashier {

namespace {

constexpr const char* kOrder = R"("tindex", "thno")";

Page pageOf(const Record& r) {
    return {r.text("thno"), r.text("tindex"), std::string(cp950::trim(r.text("thname")))};
}

std::vector<Page> pages(db::Database& db, const db::Sql& where, const db::SqlParams& p, db::SqlLiteral order,
                        int n) {
    std::vector<Page> out;
    for (const Record& r : readRows(db, "POSGSET", where, p, order, n)) out.push_back(pageOf(r));
    return out;
}

}  // namespace

std::string Page::key() const {
    return cp950::pad(tindex, 4) + cp950::pad(thno, 10);
}

std::vector<Page> firstPages(db::Database& db, int n) {
    return pages(db, db::Sql("1 = 1"), {}, kOrder, n);
}

std::vector<Page> pagesAfter(db::Database& db, const Page& after, int n) {
    // The second branch keeps pages that share an index from being skipped: after ("02", "A5")
    // come ("02", "A6") and ("03", "A1"), but not the page itself.
    return pages(db, db::Sql(R"("tindex" > ? OR ("tindex" = ? AND "thno" > ?))"),
                 {after.tindex, after.tindex, after.thno}, kOrder, n);
}

std::vector<Page> pagesBefore(db::Database& db, const Page& before, int n) {
    // Read in descending order so that the limit keeps the nearest pages, then turned round: with
    // nine pages before and n = 6, the rows come as 9 to 4 and are returned as 4 to 9.
    std::vector<Page> back =
        pages(db, db::Sql(R"("tindex" < ? OR ("tindex" = ? AND "thno" < ?))"),
              {before.tindex, before.tindex, before.thno}, R"("tindex" DESC, "thno" DESC)", n);
    return {back.rbegin(), back.rend()};
}

std::optional<Tiles> pageTiles(db::Database& db, const std::string& thno) {
    auto row = readFirst(db, "POSGSET", db::Sql(R"("thno" = ?)"), {keyText(thno, 10)}, R"("thno")");
    if (!row) return std::nullopt;
    Tiles tiles;
    for (int i = 0; i < kTiles; ++i) {
        Tile& t = tiles[static_cast<size_t>(i)];
        t.goodno = row->text("goodno" + std::to_string(i + 1));
        // A blank position keeps its place, so tile i always shows column i + 1.
        if (t.goodno.empty()) continue;
        if (auto g = readGoods(db, t.goodno)) {
            t.goodname = g->goodname;
            t.price = g->listprice[0];
            t.tunitqty = g->tunitqty;
        }
    }
    return tiles;
}

bool CategoryTabs::fill(const std::vector<Page>& pages) {
    // Slots beyond the list are cleared, which is how next recognises a short last page.
    for (size_t i = 0; i < slot.size(); ++i)
        slot[i] = i < pages.size() ? std::optional<Page>(pages[i]) : std::nullopt;
    return slot[0].has_value();
}

core::Reply CategoryTabs::next(db::Database& db) {
    if (slot[0] && !slot[kTabs - 1]) return core::Reply::no(core::Outcome::info("已為最後一頁"));
    // An empty sixth slot (all slots empty after paging past the last six) follows from the start.
    const std::optional<Page> last = slot[kTabs - 1];
    return {fill(last ? pagesAfter(db, *last) : firstPages(db)), {}};
}

core::Reply CategoryTabs::previous(db::Database& db) {
    std::vector<Page> list;
    if (slot[0]) list = pagesBefore(db, *slot[0]);
    core::Outcome said;
    // Only an empty list falls back to the first six; a shorter one is shown as it is, without a
    // message.
    if (list.empty()) {
        said = core::Outcome::info("已為最前頁");
        list = firstPages(db);
    }
    return {fill(list), said};
}

}  // namespace hd::cashier
