// A cashier station of the save tests, started as a process of its own on the test's folder:
//   sale_child <folder> kill <point>       one sale saved, the process killed at that place of the save
//   sale_child <folder> save <n>           n sales numbered and saved, their numbers printed
//   sale_child <folder> number <mode> <n>  n sale numbers taken in numbering mode <mode>, printed
//   sale_child <folder> store <tradeno>    a sale stored under that number, as another station's
//   sale_child <folder> checkout <n> <point|-> <drawer port|->
//                                          n sales checked out as the cashier window does, on the
//                                          e-invoice path with the allocation R1, their numbers
//                                          printed; killed at that place of the
//                                          checkout when one is given; the drawer on that serial port
//   sale_child <folder> checkout-through <n> - -
//                                          the same, but a press that fails (the server out of
//                                          reach) is pressed again until the sale is stored
//   sale_child <folder> ticket <tradeno> <ticketno>
//                                          a sale handing over that pre-printed ticket, saved once a
//                                          line comes on its input ("ready" first): "saved" or
//                                          "refused <message>"
//   sale_child <folder> bill <midkey> kill|hold
//                                          the batch checked out into the open sale as 出場 does
//                                          ("billed <lines>"), then killed before the save, or held
//                                          until a line on its input and saved ("saved <tradeno>")
//   sale_child <folder> exit <midkey>      the batch checked out into the open sale as 出場 does:
//                                          what it says ("said <text>"), then "billed <lines>"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "cashier/checkout.h"
#include "cashier/payment.h"
#include "cashier/sale_number.h"
#include "cashier/sale_save.h"
#include "core/globals.h"
#include "core/init.h"
#include "sale_fixture.h"
#include "schema/schema.h"
#include "support/station_retry.h"
#include "ui/forms/show_outcome.h"
#include "visits/exit_form.h"

using namespace hd;

namespace {

visits::Instant moment() {
    return {*Date::fromIso("2025-03-07"), 10 * 3600};
}

void line(cashier::SaleDesk& d, const char* goodno, int qty) {
    d.addLine(goodno, d.outp().str("ctmno"));
    d.items().replace("tradeqty", Decimal(qty));
    d.recount();
}

void pay(cashier::SaleDesk& d) {
    d.outp().replace("cashpay", d.outp().num("tamount"));
}

// "ready", then a line on the input lets the station go on.
void waitForGo() {
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    core::setDataCatalogue(&schema::catalogue());
    if (!core::Init1(argv[1], core::Program::Hourdesk, &hd::ui::showOutcome).ok) return 3;
    hdtest::stationFlags();
    core::Globals& g = core::globals();
    std::string what = argv[2];
    int rc = 0;
    const bool through = what == "checkout-through";
    if (through) what = "checkout";
    if (what == "checkout") {
        if (argc < 6) return 2;
        hdtest::retryWhenLocked(*g.data);
        g.flags.setNmark("6", 1, 1, "1");  // e-invoices, printed
        g.flags.setNmark("6", 2, 1, "1");
        g.flags.setNmark("3", 111, 1, "0");
        g.flags.setNmark("2", 210, 10, "R1");
        if (std::string(argv[5]) != "-") {
            g._xcomports = std::string("2=") + argv[5];
            g.flags.setNmark("4", 62, 1, "1");  // a drawer on its own serial port
            g.flags.setNmark("4", 63, 2, " 2");
            g.flags.setNmark("4", 65, 1, "0");
        }
    }
    {
        db::DataSession s(*g.data);
        cashier::SaleDesk::openTables(s);
        cashier::SaleDesk d(s, &ui::showOutcome, [] { return moment(); });
        if (what == "kill") {
            g.flags.setNmark("5", 3, 1, "1");
            g.flags.setNmark("5", 26, 1, "1");
            const std::string point = argv[3];
            d.startSale();
            d.outp().replace("ctmno", "M001");
            line(d, "G1", 2);
            line(d, "T1", 1);
            line(d, "K1", 1);
            pay(d);
            d.outp().replace("tradeno", "A00001");
            const cashier::SaveResult r = cashier::saveSale(d, {moment(), true}, [&](std::string_view at) {
                if (at == point) std::raise(SIGKILL);
            });
            rc = r.saved() ? 0 : 4;
        } else if (what == "save") {
            const int n = std::atoi(argv[3]);
            for (int i = 0; i < n && rc == 0; ++i) {
                d.startSale();
                d.outp().replace("ctmno", "M001");
                line(d, "G1", 1);
                line(d, "G2", 1);
                pay(d);
                const std::string no = cashier::takeSaleNumber(*g.data, d.outp().date("tradedate")).number;
                if (no.empty()) {
                    rc = 5;
                    break;
                }
                d.outp().replace("tradeno", no);
                const cashier::SaveResult r = cashier::saveSale(d, {moment(), false});
                if (!r.saved()) {
                    std::fprintf(stderr, "%s %s\n", r.code.c_str(), r.error.c_str());
                    rc = 4;
                }
                std::printf("%s\n", no.c_str());
            }
        } else if (what == "checkout") {
            const int n = std::atoi(argv[3]);
            const std::string point = argv[4];
            cashier::CheckoutSeams seams;
            seams.payment = [&d]() -> std::optional<cashier::PaymentAnswer> {
                cashier::PaymentDesk p(d.outp(), d.db(), d.dec);
                p.open();
                p.setAmount(cashier::PayBox::Cash, p.due());
                cashier::PaymentDesk::Choices c;
                c.receipt = false;
                cashier::PaymentAnswer a;
                if (p.confirm(c, 1, a)) return std::nullopt;
                return a;
            };
            seams.probe = [&](std::string_view at) {
                if (at == point) std::raise(SIGKILL);
            };
            // Through a restart a step the window says failed (the server out of reach) is pressed
            // again after a while, as a cashier would, until it goes through.
            auto again = [&](const std::function<void()>& step) {
                for (int tries = 0;; ++tries) {
                    try {
                        step();
                        return;
                    } catch (const db::DbError&) {
                        if (!through || tries >= 600) throw;
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                }
            };
            d.startSale();  // after the first, the checkout starts the next sale itself
            for (int i = 0; i < n && rc == 0; ++i) {
                again([&] {
                    if (d.newSalePending) d.startSale();  // the one after a save the server cut short
                });
                d.outp().replace("ctmno", "M001");
                d.outp().replace("carryid", "/ABC1234");  // kept on a carrier: no proof to print
                again([&] { line(d, "G1", 1); });
                cashier::CheckoutResult r = cashier::Checkout(d, seams, [] { return moment(); }).run();
                // Through a restart: the cashier presses again (結帳 stores a paid sale's save again)
                // until the server is back.
                for (int tries = 0; through && r.end != cashier::CheckoutResult::End::Saved && tries < 600;
                     ++tries) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    r = cashier::Checkout(d, seams, [] { return moment(); }).run();
                }
                if (r.end != cashier::CheckoutResult::End::Saved) {
                    std::fprintf(stderr, "%s %s\n", r.said.message.c_str(), r.save.error.c_str());
                    rc = 4;
                    break;
                }
                std::printf("%s\n", r.save.tradeno.c_str());
            }
        } else if (what == "number" && argc >= 5) {
            g.flags.setNmark("2", 201, 1, argv[3]);
            g.flags.setNmark("6", 331, 2, "QS");
            const int n = std::atoi(argv[4]);
            for (int i = 0; i < n; ++i) {
                const std::string no = cashier::takeSaleNumber(*g.data, *Date::fromIso("2025-03-07")).number;
                if (no.empty()) {
                    rc = 5;
                    break;
                }
                std::printf("%s\n", no.c_str());
            }
        } else if (what == "ticket" && argc >= 5) {
            g.flags.setNmark("5", 3, 1, "1");
            g.flags.setNmark("5", 26, 1, "0");  // tickets printed beforehand, handed over
            d.startSale();
            d.outp().replace("ctmno", "M001");
            line(d, "K1", 1);
            db::Cursor& t = s.at("opitemt_v");
            t.appendBlank();
            t.replace("ticketno", std::string(argv[4]));
            t.replace("goodno", "K1");
            pay(d);
            d.outp().replace("tradeno", std::string(argv[3]));
            waitForGo();
            const cashier::SaveResult r = cashier::saveSale(d, {moment(), false});
            std::printf("%s\n", r.saved() ? "saved" : ("refused " + r.said.boxText()).c_str());
        } else if (what == "bill" && argc >= 5) {
            d.startSale();
            visits::DeskVars v = d.visitVars();
            // Closed for this program, billed into its open sale.
            visits::exitBatch(s, argv[3], v, &ui::showOutcome);
            d.afterCheckOut(v);
            std::printf("billed %lld\n", static_cast<long long>(d.items().recCount()));
            std::fflush(stdout);
            if (std::string(argv[4]) == "kill") std::raise(SIGKILL);
            waitForGo();
            pay(d);
            const std::string no = cashier::takeSaleNumber(*g.data, d.outp().date("tradedate")).number;
            d.outp().replace("tradeno", no);
            const cashier::SaveResult r = cashier::saveSale(d, {moment(), false});
            std::printf("%s\n",
                        r.saved() ? ("saved " + no).c_str() : ("refused " + r.said.boxText()).c_str());
        } else if (what == "exit" && argc >= 4) {
            d.startSale();
            visits::DeskVars v = d.visitVars();
            visits::exitBatch(s, argv[3], v, [](const core::Outcome& o) {
                if (o) std::printf("said %s\n", o.message.c_str());
                return 0;
            });
            d.afterCheckOut(v);
            std::printf("billed %lld\n", static_cast<long long>(d.items().recCount()));
        } else if (what == "store") {
            db::Cursor& h = s.at("outp_v");
            h.appendBlank();
            h.replace("tradeno", std::string(argv[3]));
            h.replace("tkname", "前台收銀");
            rc = s.saveTogether({&h}, true, {false}).front().ok ? 0 : 4;
            if (rc == 0) std::printf("%s\n", argv[3]);
        } else {
            rc = 2;
        }
    }
    std::fflush(stdout);
    core::Init0();
    return rc;
}
