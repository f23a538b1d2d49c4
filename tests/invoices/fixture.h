#pragma once
// A started working folder with invoice allocations, sales and settings, for the invoice tests.
#include <fstream>
#include <string>

#include "../core/site.h"
#include "core/globals.h"
#include "invoices/recpseq.h"
#include "platform/db/server.h"
#include "platform/db/session.h"
#include "platform/text/cp950.h"
#include "ui/forms/show_outcome.h"

namespace hdtest {

struct InvoiceSite : StartedSite {
    hd::db::Database& db() { return data(); }
    // The site started again with its data on a database of the server (`server`, its location).
    void onServer(const std::string& server) {
        hd::core::Init0();
        std::string conf;
        for (const auto& [k, v] : hd::db::serverValues(server)) conf += k + " = " + v + "\n";
        std::ofstream(dir.path() / hd::db::kServerSettingFile) << conf;
        const auto r = hd::core::Init1(dir.path(), hd::core::Program::Hourdesk, &hd::ui::showOutcome);
        ASSERT_TRUE(r.ok) << r.said.message;
        ASSERT_TRUE(db().onServer());
    }
    // The last box as its kind letter and its text; shown() gives a message text in the same form.
    std::string said() const {
        return drawer.asked.empty() ? ""
                                    : std::string(1, drawer.asked.back().kind) + drawer.asked.back().text;
    }
    static std::string shown(const std::string& message) {
        if (message.empty()) return message;
        return message.substr(0, 1) + std::string(hd::cp950::trim(message.substr(1)));
    }
    hd::core::Flags& flags() { return hd::core::globals().flags; }

    // An allocation with both tracks alike, as the windows make them, of May-June ROC 113.
    void addAllocation(const std::string& tradeno, const std::string& letters, const std::string& init,
                       const std::string& final, const std::string& counter, int rfixmark = 0) {
        hd::db::DataSession s(db());
        hd::db::Cursor& c = s.use("RECPSEQ");
        c.appendBlank();
        for (auto [f, v] : {std::pair{"tradeno", tradeno},
                            {"brecpmoth", std::string("11305")},
                            {"erecpmoth", std::string("11306")},
                            {"rphead3", letters},
                            {"rphead2", letters},
                            {"init3", init},
                            {"init2", init},
                            {"final3", final},
                            {"final2", final},
                            {"nowcount3", counter},
                            {"nowcount2", counter}})
            c.replace(f, hd::db::Value(v));
        c.replace("rfixmark", hd::db::Value(rfixmark));
    }
    void setField(const std::string& tradeno, const char* field, const hd::db::Value& v) {
        hd::db::DataSession s(db());
        hd::db::Cursor& c = s.use("RECPSEQ");
        ASSERT_TRUE(c.locateEqual({{"tradeno", hd::db::Value(tradeno)}}));
        c.replace(field, v);
    }
    std::string field(const std::string& tradeno, const char* f) {
        auto a = hd::invoices::readAllocation(db(), tradeno);
        if (!a) return "<none>";
        hd::db::DataSession s(db());
        hd::db::Cursor& c = s.use("RECPSEQ");
        c.locateEqual({{"tradeno", hd::db::Value(tradeno)}});
        return c.str(f);
    }
    // The allocation in use for every station (3/111 '0').
    void useAllocation(const std::string& tradeno) {
        flags().setNmark("3", 111, 1, "0");
        flags().setNmark("2", 210, 10, tradeno);
    }
    // A sale (OUTP, by tradeno) or a top-up (PREOUT, by cashino) carrying an invoice number, dated
    // in the fixture's period unless told.
    void addDocument(const char* table, const char* keyField, const std::string& key,
                     const std::string& recpno, const std::string& rem = "",
                     hd::Date day = *hd::Date::fromYmd(2024, 6, 3)) {
        hd::db::DataSession s(db());
        hd::db::Cursor& c = s.use(table);
        c.appendBlank();
        c.replace(keyField, hd::db::Value(key));
        c.replace(std::string(table) == "OUTP" ? "tradedate" : "datadate", hd::db::Value(day));
        c.replace("recpno", hd::db::Value(recpno));
        if (!rem.empty()) c.replace("rem", hd::db::Value(rem));
    }
};

}  // namespace hdtest
