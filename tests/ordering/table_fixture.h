#pragma once
// A floor plan's host kept in memory, over the restaurant file of a started site: the buttons of
// one area drawn from their rows, the ordering form, shift keypad and split form answered by the
// test, the refresh timer as a flag.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "ordering/table_button.h"

namespace hdtest {

struct PlanHost : hd::ordering::TableHost {
    hd::db::Database& d;
    hd::ordering::TableCommand cmd;
    hd::ordering::TableColours col{1, 2, 3, 4, 5};  // empty, use, pay, save, comb
    std::map<long long, hd::ordering::TableButtonState> buttons;
    bool timerRunning = true;
    int now = 12 * 3600;
    std::vector<QVariantList> forms;   // the ordering form's openings, with their values
    std::function<void()> duringForm;  // what the ordering form does while open
    Staff keypad;                      // the shift keypad's answer
    std::vector<bool> keypads;         // class3 asked (true) or class2
    std::optional<std::vector<hd::ordering::SplitPart>> split;
    std::string fields;  // the layout boxes, "|" between them
    int displays = 0;

    explicit PlanHost(hd::db::Database& restaurant, const std::string& area = "A") : d(restaurant) {
        cmd.pnowareano = area;
    }
    // The buttons of the area, placed and drawn from their rows.
    void load() {
        buttons.clear();
        for (const auto& r : hd::ordering::areaTables(d, cmd.pnowareano)) {
            auto& b = buttons[r.pkno];
            hd::ordering::placeFromRow(b, r);
            hd::ordering::drawFromRow(b, r, col, now, 0);
        }
    }
    hd::ordering::TableButtonState& at(long long k) { return buttons.at(k); }

    hd::db::Database& restaurant() override { return d; }
    hd::ordering::TableCommand& command() override { return cmd; }
    const hd::ordering::TableColours& colours() const override { return col; }
    hd::ordering::TableButtonState* button(long long k) override {
        auto it = buttons.find(k);
        return it == buttons.end() ? nullptr : &it->second;
    }
    hd::ordering::TableButtonState& addButton(long long k) override { return buttons[k]; }
    void removeButton(long long k) override { buttons.erase(k); }
    void startTimer() override { timerRunning = true; }
    void stopTimer() override { timerRunning = false; }
    void showLayoutFields(const hd::ordering::TableFullRow& r) override {
        fields = std::to_string(r.tbtype) + "|" + std::to_string(r.tbwidth) + "|" +
                 std::to_string(r.tbHeight) + "|" + r.tableno + "|" + std::to_string(r.pkno) + "|" +
                 std::to_string(r.tbleft) + "|" + std::to_string(r.tbtop);
    }
    int nowSeconds() const override { return now; }
    void openOrderForm(const QVariantList& args) override {
        forms.push_back(args);
        if (duringForm) duringForm();
    }
    Staff shiftKeypad(bool class3) override {
        keypads.push_back(class3);
        return keypad;
    }
    std::optional<std::vector<hd::ordering::SplitPart>> splitForm(const std::string&, const std::string&,
                                                                  long long) override {
        return split;
    }
    void startDisplay() override { ++displays; }
};

// The values the ordering form was opened with, "|" between them.
inline std::string formValues(const QVariantList& v) {
    QStringList s;
    for (const QVariant& x : v) s << x.toString();
    return s.join('|').toStdString();
}

}  // namespace hdtest
