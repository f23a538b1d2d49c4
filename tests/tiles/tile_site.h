#pragma once
// A sale screen that places goods tiles, over a started working folder and the cashier's open sale
// (on the data file, or on a database server), and the customer display read back as the display
// program reads it.
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "../cashier/fixture.h"
#include "../ui/window_env.h"
#include "core/handover.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"
#include "tiles/goods_tile.h"
#include "tiles/host_tables.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hdtest {

using namespace hd;
using namespace hd::tiles;

// A sale screen that places tiles: a grid of them, the line grid and the total boxes.
struct Host : QWidget, TileHost {
    cashier::SaleDesk& d;
    db::Database& tileDb;
    bool pictures = false, prices = false, photoPanel = false, server = false;
    std::string kindOfTax;  // the host's own invoice kind; empty: the desk's
    int receiptType = 1;
    std::string variant = "000";
    device::SerialPort* eightDigit = nullptr;
    device::SerialPort scalePort;  // no port unless a test maps one
    bool pnoweight = false;
    int focused = 0, actions = 0;
    std::vector<std::string> photos;
    std::vector<long long> followedUp, edited;  // the current line's key at each host action
    std::vector<GoodsTile*> tiles;
    QTableWidget* grid;
    QLabel* totals;

    Host(cashier::SaleDesk& desk, db::Database& tileDb) : d(desk), tileDb(tileDb) {
        setObjectName("tilehost");
        auto* g = new QGridLayout(this);
        for (int i = 0; i < 12; ++i) {
            auto* t = new GoodsTile(*this, QString("thobj%1").arg(i + 1), this);
            t->setFixedSize(150, 130);
            tiles.push_back(t);
            g->addWidget(t, i / 4, i % 4);
        }
        grid = new QTableWidget(0, 4, this);
        grid->setObjectName("xbrowse1");
        grid->setHorizontalHeaderLabels({"項次", "品號", "數量", "單價"});
        g->addWidget(grid, 0, 4, 3, 1);
        totals = new QLabel(this);
        totals->setObjectName("stextbox3");
        g->addWidget(totals, 3, 0, 1, 5);
    }
    cashier::SaleDesk& desk() override { return d; }
    db::Database& tileData() override { return tileDb; }
    QWidget* window() override { return this; }
    bool serverMode() const override { return server; }
    std::string taxKind() override { return kindOfTax.empty() ? TileHost::taxKind() : kindOfTax; }
    int recptype() const override { return receiptType; }
    std::string softwareVariant() const override { return variant; }
    device::SerialPort* priceDisplay() override { return eightDigit; }
    device::SerialPort& scale() override { return scalePort; }
    bool noWeight() const override { return pnoweight; }
    void focusInput() override { ++focused; }
    void hostAction() override { ++actions; }
    bool showPictures() const override { return pictures; }
    bool showPrices() const override { return prices; }
    bool hasPhotoPanel() const override { return photoPanel; }
    void showPhoto(const std::string& f) override { photos.push_back(f); }
    void followUp() override { followedUp.push_back(d.currentPkno()); }
    void editCurrentLine() override { edited.push_back(d.currentPkno()); }
    void linesChanged() override {
        grid->setRowCount(0);
        const long long current = d.currentPkno();
        d.items().scan([&](db::Cursor& c) {
            const int r = grid->rowCount();
            grid->insertRow(r);
            const std::string cells[] = {c.num("line_no").toString(0), c.str("goodno"),
                                         c.num("tradeqty").toString(d.dec.qty),
                                         c.num("saleprice").toString(d.dec.price)};
            for (int i = 0; i < 4; ++i)
                grid->setItem(r, i, new QTableWidgetItem(QString::fromStdString(cells[i])));
            return true;
        });
        d.goLine(current);
        totals->setText(QString("筆數 %1  金額 %2  總計 %3  %4")
                            .arg(d.boxes.lineCount)
                            .arg(QString::fromStdString(d.outp().num("amount").toString(0)))
                            .arg(QString::fromStdString(d.outp().num("tamount").toString(0)))
                            .arg(QString::fromStdString(d.boxes.lineName)));
    }
    GoodsTile& tile(int n, const std::string& code, const std::string& name = "", double price = 0) {
        GoodsTile& t = *tiles.at(n - 1);
        t.pgoodno = code;
        t.pgoodname = name;
        t.pprice = Decimal::fromDouble(price, 4);
        t.refresh();
        return t;
    }
    void press(int n, const std::string& code) { tile(n, code).shape3()->click(); }
};

struct Site : CashierSite {
    std::unique_ptr<db::Database> tiles;
    std::unique_ptr<Host> host;
    // `server`: the location of a database on the server the site's data lives in instead.
    explicit Site(const std::string& server = "") {
        if (!server.empty()) onServer(server);
        goods("G1", "紅茶", 30, {{"gbarcode", std::string("4710001")}, {"listprice2", 25.0}});
        goods("G2", "綠茶", 40, {{"gbarcode", std::string("4710002")}});
        goods("G9", "停售品", 10, {{"stopmark", 1}});
        flag("5", 178, "1");  // customer display on
        flag("5", 179, "0");
        // The tiles' own customer display switches: the goods tile's with its lines, the plain tiles'.
        flag("6", 334, "1");
        flag("6", 335, "1");
        flag("6", 341, "1");
        flag("6", 342, "0");
        open();
        // On a server the tiles' tables stand beside the shop's there.
        tiles = openTileData(server.empty() ? (dir.path() / kTileDataFile).string() : server);
        host = std::make_unique<Host>(*desk, *tiles);
    }
    ~Site() {
        for (const auto& [name, c] : calls_) ui::unregisterWindow(QString::fromStdString(name));
        host.reset();
        tiles.reset();
    }
    void press(int n, const std::string& code) { host->press(n, code); }
    // A row of the tiles' own tables.
    void tileRow(const std::string& table, const std::map<std::string, db::SqlValue>& fields) {
        std::string cols, marks;
        db::SqlParams p;
        for (const auto& [f, v] : fields) {
            cols += (cols.empty() ? "" : ", ") + f;
            marks += marks.empty() ? "?" : ", ?";
            p.push_back(v);
        }
        tiles->execute(hdtest::sql("INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")"), p);
    }
    // A window the press opens, answered by the test: its arguments kept, `answer` given back.
    void opened(const QString& name, std::function<QVariant(const QVariantList&)> answer) {
        auto calls = std::make_shared<std::vector<QVariantList>>();
        ui::registerWindow(name, name, [calls, answer](QWidget*, const QVariantList& a) {
            calls->push_back(a);
            return answer(a);
        });
        calls_[name.toStdString()] = calls;
    }
    size_t calls(const std::string& name) { return calls_.count(name) ? calls_[name]->size() : 0; }
    QVariantList call(const std::string& name, size_t i = 0) { return calls_.at(name)->at(i); }
    // A line field of the line with key `pk`.
    std::string field(long long pk, const char* f) {
        const long long current = desk->currentPkno();
        desk->goLine(pk);
        const std::string v = desk->currentPkno() == pk ? desk->items().value(f).text() : "<none>";
        desk->goLine(current);
        return v;
    }
    std::map<std::string, std::shared_ptr<std::vector<QVariantList>>> calls_;
    void onServer(const std::string& server) {
        hd::core::Init0();
        std::string conf;
        for (const auto& [k, v] : db::serverValues(server)) conf += k + " = " + v + "\n";
        std::ofstream(dir.path() / db::kServerSettingFile) << conf;
        const auto r = hd::core::Init1(dir.path(), hd::core::Program::Hourdesk, &hd::ui::showOutcome);
        EXPECT_TRUE(r.ok) << r.said.message;
        EXPECT_TRUE(g().data->onServer());
        g()._xnowuser = "U01";
        g()._xschno = "早班";
        g()._xtoday = day("2025-03-07");
        flag("4", 381, "5");
    }
    // The customer display's rows as the display program reads them: "pkno qty price".
    std::vector<std::string> shownLines() {
        std::vector<std::string> out;
        auto e = db::openSqlite(g().free->path());
        e->query(
            "SELECT pkno, tradeqty, saleprice FROM SCR2_DATAI WHERE _del = 0 AND delmark = 0 ORDER BY pkno",
            {}, [&](const db::RowReader& r) {
                out.push_back(r.text(0) + " " + Decimal::fromDouble(r.real(1), 3).toString() + " " +
                              Decimal::fromDouble(r.real(2), 0).toString());
                return true;
            });
        return out;
    }
    // The customer display's item count; `set` writes one first (the tables made when missing).
    int shownCount(std::optional<int> set = std::nullopt) {
        if (set) {
            hd::core::ensureHandover();
            db::openSqlite(g().free->path())
                ->exec("UPDATE SCR2_DATA SET itemcount = " + std::to_string(*set));
        }
        int n = -1;
        auto e = db::openSqlite(g().free->path());
        e->query("SELECT itemcount FROM SCR2_DATA WHERE _del = 0 LIMIT 1", {}, [&](const db::RowReader& r) {
            n = static_cast<int>(r.int64(0));
            return false;
        });
        return n;
    }
    std::string shownTotal() {
        std::string t;
        auto e = db::openSqlite(g().free->path());
        e->query("SELECT tamount FROM SCR2_DATA WHERE _del = 0 LIMIT 1", {}, [&](const db::RowReader& r) {
            t = Decimal::fromDouble(r.real(0), 2).toString();
            return false;
        });
        return t;
    }
};

}  // namespace hdtest
