/*
 * Runs the size-and-flavour and set-meal windows and carries their result back to the caller by
 * window name. The constructor reads sizes and groups from the restaurant data, builds the keys
 * and presses the first group. Presses go to the shared option, group and pager functions with the
 * window as host; these work on its form set and button lists, and refresh() paints the keys and
 * boxes from that state. After run(), the registered opener packs the choices into a map, which
 * WindowChoices unpacks on the calling side, so map keys and argument positions must agree at both
 * ends.
 */
#include "ordering/choice_windows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashier/keypad_kit.h"
#include "cashier/number_pad.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "documents/sale_document.h"
#include "ordering/lists.h"
#include "ordering/options.h"
#include "ordering/restaurant_data.h"
#include "ordering/window_parts.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/keypads.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::ordering {

namespace {

std::string s(const QVariant& v) {
    return v.toString().toStdString();
}

struct Group {
    std::string grntno, name;
};

// The goods' flavour groups (on the goods, or on its category) or set-meal groups, in their order,
// named from the flavour-group list or the set-meal group row.
std::vector<Group> groupsOf(db::Database& rn, ChoiceKind kind, const FormSet& fs) {
    std::vector<Group> out;
    auto onRow = [&](const db::RowReader& r) {
        out.push_back({std::string(cp950::rtrim(r.text(0))), std::string(cp950::trim(r.text(1)))});
        return true;
    };
    // The order follows the question marks in the queries: menu number, category key, goods key.
    // The category query has only two of them and so gets a list of its own.
    const db::SqlParams goods = {fs.prnmenuno, static_cast<int64_t>(fs.prnkno),
                                 static_cast<int64_t>(fs.prngno)};
    // The kind is tested first, so the flag in podatatype matters only for flavours: "0" reads the
    // groups on the goods, anything else those on its category.
    if (kind == ChoiceKind::SetMeal)
        rn.query(
            R"(SELECT "grntno", "pkname"
               FROM "RNMMGP"
               WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ? AND "gpkno" = ?
               ORDER BY "line_no", "_recno")",
            goods, onRow);
    else if (fs.podatatype == "0")
        rn.query(
            R"(SELECT g."grntno", COALESCE((SELECT t."grntname" FROM "RNTST" t WHERE t."_del" = 0
                       AND t."grntno" = g."grntno" LIMIT 1), '')
               FROM "RNMMGT" g
               WHERE g."_del" = 0 AND g."tsmno" = ? AND g."kpkno" = ? AND g."gpkno" = ?
               ORDER BY g."line_no", g."_recno")",
            goods, onRow);
    else
        rn.query(
            R"(SELECT g."grntno", COALESCE((SELECT t."grntname" FROM "RNTST" t WHERE t."_del" = 0
                       AND t."grntno" = g."grntno" LIMIT 1), '')
               FROM "RNMMKT" g
               WHERE g."_del" = 0 AND g."tsmno" = ? AND g."kpkno" = ?
               ORDER BY g."line_no", g."_recno")",
            {fs.prnmenuno, static_cast<int64_t>(fs.prnkno)}, onRow);
    // The flavour queries turn a missing name row into an empty text, and trimming can empty a
    // blank name too; both cases end here.
    for (Group& g : out)
        if (g.name.empty()) g.name = g.grntno;  // a group without its name row shows its number
    return out;
}

// The rows of size or group keys: one line on the desktop, wrapped on a small screen.
QGridLayout* keyRows() {
    auto* g = new QGridLayout;
    g->setSpacing(6);
    return g;
}

}  // namespace

// Registration and opening both take the name from here, so the two sides cannot drift apart. A
// mobile name is the desktop name with an "m" in front.
const char* choiceWindowName(ChoiceKind kind, ChoiceLayout layout) {
    const bool meal = kind == ChoiceKind::SetMeal;
    if (layout == ChoiceLayout::Mobile) return meal ? "mrnbomadd2" : "mrnbomadd1";
    return meal ? "rnbomadd2" : "rnbomadd1";
}

// The order of the steps matters: the form set is filled before the queries that bind it, the item
// list is placed before the item keys are counted from it, and the boxes exist before refresh()
// writes to them.
ChoiceWindow::ChoiceWindow(ChoiceKind kind, db::Database& shop, db::Database& rn, const std::string& tsmno,
                           long long kpkno, long long gpkno, bool onCategory, int priceDecimals, int items,
                           QWidget* parent, ChoiceLayout layout)
    : StdForms(choiceWindowName(kind, layout), parent),
      kind_(kind),
      layout_(layout),
      shop_(shop),
      rn_(rn),
      priceDecimals_(priceDecimals) {
    const bool meal = kind == ChoiceKind::SetMeal;
    const QString caption = meal ? "套餐選擇" : "規格口味選擇";
    const bool small = layout == ChoiceLayout::Mobile;
    // A phone-sized screen: two items and three sizes or groups a row, narrower keys, top-left.
    const int perRow = small ? 3 : 1000, itemCols = small ? 2 : 4;
    const int keyWidth = small ? 96 : 130, itemWidth = small ? 140 : 150;
    QGridLayout* lay = cashier::keypadFrame(*this, caption, false);
    if (small) {
        pxytype = 0;
        move(0, 0);
        lay->setContentsMargins(6, 6, 6, 6);
    }
    lay->addWidget(cashier::keypadTitle(Form1(), caption), 0, 0, 1, 5);
    // Trailing blanks are cut once here, and the size and group queries then bind this same
    // trimmed menu number.
    fs_.prnmenuno = std::string(cp950::rtrim(tsmno));
    fs_.prnkno = kpkno;
    fs_.prngno = gpkno;
    // One character, '1' for the category and '0' for the goods; groupsOf compares it with "0" to
    // choose its table.
    fs_.podatatype.assign(1, onCategory ? '1' : '0');
    const Container itemList = meal ? Container::SetMealItems : Container::Flavours;
    // At least two places, because one is kept for the pager: a smaller number would leave no item
    // key at all.
    lists_.emplace(itemList, ButtonList(std::max(2, items)));
    // Row 0 holds the title. Both builders take this counter by reference and move it on, so the
    // items land below however many key rows were really added.
    int row = 1;
    buildSizeAndGroupKeys(lay, row, kind, meal, perRow, keyWidth, kpkno, gpkno);
    buildItemKeysAndNames(lay, row, itemList, meal, small, itemCols, itemWidth);
    // The first group in view, as the host fills it.
    if (!groupKeys_.empty()) {
        if (meal)
            ui::showOutcome(setMealGroupPress(*this, groupKeys_.front()).said);
        else
            ui::showOutcome(flavourGroupPress(*this, groupKeys_.front()).said);
    }
    // Needed even when there is no group to press, since the size and item keys are created
    // without a caption and get their text only here.
    refresh();
}

void ChoiceWindow::buildSizeAndGroupKeys(QGridLayout* lay, int& row, ChoiceKind kind, bool meal, int perRow,
                                         int keyWidth, long long kpkno, long long gpkno) {
    // A database error ends the building of these keys but not the window: the message is shown,
    // groupKeys_ may stay empty, and the constructor then skips the first group press.
    try {
        // The sizes, all of them: a goods has a handful.
        if (!meal) {
            std::vector<ButtonSlot> sizes;
            rn_.query(
                R"(SELECT "pkno", "sizename", "listprice"
                   FROM "RNMMGS"
                   WHERE "_del" = 0 AND "tsmno" = ? AND "kpkno" = ? AND "gpkno" = ?
                   ORDER BY "line_no", "_recno")",
                {fs_.prnmenuno, static_cast<int64_t>(kpkno), static_cast<int64_t>(gpkno)},
                [&](const db::RowReader& r) {
                    ButtonSlot b;
                    b.visible = true;
                    b.ppkno = r.int64(0);
                    b.caption = std::string(cp950::trim(r.text(1)));
                    // A size without a list price counts as 0; otherwise the stored floating-point
                    // price becomes a decimal with 4 places.
                    b.pprice = r.isNull(2) ? Decimal(0) : Decimal::fromDouble(r.real(2), 4);
                    sizes.push_back(b);
                    return true;
                });
            // The size keys work on the Menus container. The slots keep the order of the query, so
            // key k always stands for slot k, both in pressItem and in refresh().
            ButtonList& list = lists_.emplace(Container::Menus, ButtonList(0)).first->second;
            list.buttons = sizes;
            list.buttons.emplace_back();  // the pager's place, never shown
            QGridLayout* line = keyRows();
            for (size_t k = 0; k < sizes.size(); ++k) {
                QPushButton* b = touchKey(Form1(), QString("gbtns%1").arg(k + 1), "", keyWidth);
                // The index is captured by value, as the loop variable is gone by the time of the
                // press. Object names count from 1, slots from 0: "gbtns1" presses slot 0.
                connect(b, &QPushButton::clicked, this,
                        [this, k] { pressItem(Container::Menus, static_cast<int>(k)); });
                line->addWidget(b, static_cast<int>(k) / perRow, static_cast<int>(k) % perRow);
                sizes_.push_back(b);
            }
            // The stretch goes to the column just past the last key, which takes up the spare
            // width and keeps the keys together at the left. Two sizes use columns 0 and 1 and
            // stretch column 2; five sizes at three a row stretch column 3.
            line->setColumnStretch(std::min<int>(perRow, static_cast<int>(sizes.size())), 1);
            // Without sizes no row is used up, and the groups move up into this place.
            if (!sizes.empty()) lay->addLayout(line, row++, 0, 1, 5);
        }
        QGridLayout* groupLine = keyRows();
        const std::vector<Group> groups = groupsOf(rn_, kind, fs_);
        for (size_t k = 0; k < groups.size(); ++k) {
            // groupKeys_ and groups_ grow together, so one index finds a group's number and its
            // button. The press and the highlighting in refresh() both depend on that.
            groupKeys_.push_back(groups[k].grntno);
            QPushButton* b = touchKey(Form1(), QString(meal ? "gbtnp%1" : "gbtno%1").arg(k + 1),
                                      q(groups[k].name), keyWidth);
            connect(b, &QPushButton::clicked, this, [this, k, meal] {
                if (meal)
                    ui::showOutcome(setMealGroupPress(*this, groupKeys_[k]).said);
                else
                    ui::showOutcome(flavourGroupPress(*this, groupKeys_[k]).said);
            });
            groupLine->addWidget(b, static_cast<int>(k) / perRow, static_cast<int>(k) % perRow);
            groups_.push_back(b);
        }
        groupLine->setColumnStretch(std::min<int>(perRow, static_cast<int>(groups.size())), 1);
        lay->addLayout(groupLine, row++, 0, 1, 5);
    } catch (const db::DbError&) {
        ui::showOutcome(kNoChannel);
    }
}

void ChoiceWindow::buildItemKeysAndNames(QGridLayout* lay, int& row, Container itemList, bool meal,
                                         bool small, int itemCols, int itemWidth) {
    auto* grid = new QGridLayout;
    // The last place of the list belongs to the pager and gets no item key. A list of 9 gives 8
    // keys, two rows of four on the desktop; a list of 7 gives 6 keys, three rows of two on the
    // small screen.
    const int per = lists_.at(itemList).count() - 1;
    for (int k = 0; k < per; ++k) {
        QPushButton* b = touchKey(Form1(), QString(meal ? "gbtnpi%1" : "gbtnoi%1").arg(k + 1), "", itemWidth);
        // A hidden key keeps its space. Without this a group with few items would collapse the
        // grid, and the remaining keys would shift under the finger from one group to the next.
        QSizePolicy keep = b->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        b->setSizePolicy(keep);
        connect(b, &QPushButton::clicked, this, [this, itemList, k] { pressItem(itemList, k); });
        grid->addWidget(b, k / itemCols, k % itemCols);
        items_.push_back(b);
    }
    back_ = touchKey(Form1(), "point1_back", "上頁", small ? 64 : 90);
    next_ = touchKey(Form1(), "point1_next", "下頁", small ? 64 : 90);
    // The pager mode is read from the container at the time of the press, not when the key is
    // built, so it matches the list as it then stands.
    connect(back_, &QPushButton::clicked, this, [this, itemList] {
        ui::showOutcome(itemPagerPress(*this, itemList, container(itemList).point1.ppmode, false).said);
    });
    connect(next_, &QPushButton::clicked, this, [this, itemList] {
        ui::showOutcome(itemPagerPress(*this, itemList, container(itemList).point1.ppmode, true).said);
    });
    auto* pager = new QVBoxLayout;
    pager->addWidget(back_);
    pager->addWidget(next_);
    pager->addStretch();
    // The grid takes columns 0 to 3 and the pager column 4 of the same row; only the second call
    // moves the row on.
    lay->addLayout(grid, row, 0, 1, 4);
    lay->addLayout(pager, row++, 4);
    const char* names[4] = {meal ? "套餐內容" : "規格", "口味", meal ? "加價" : "規格價", "口味加價"};
    for (int k = 0; k < 4; ++k) {
        // Skipped places 1 and 3 leave their entries in boxes_ null, so set-meal code may write
        // only to boxes 0 and 2.
        if (meal && k % 2 == 1) continue;  // the set-meal window shows its names and its added price
        boxes_[k] = ui::touchLabel(Form1(), QString("stextbox%1").arg(k + 1), "", 20);
        boxes_[k]->setWordWrap(true);
        lay->addWidget(ui::touchLabel(Form1(), QString("label%1").arg(k + 1), names[k], 20), row, 0);
        lay->addWidget(boxes_[k], row++, 1, 1, 4);
    }
    const FootKeys foot = footKeys(
        Form1(), [this] { cancelClick(); }, [this] { okClick(); });
    lay->addWidget(foot.cancel, row, 0, 1, 2);
    lay->addWidget(foot.ok, row, 3, 1, 2);
}

// References into a std::map stay valid when other containers are added, so a caller may hold on
// to the list while a press is handled.
ButtonList& ChoiceWindow::container(Container c) {
    // A container the window does not place is an empty one, so a stray press changes nothing.
    return lists_.try_emplace(c, ButtonList(0)).first->second;
}

// A press outside the list or on a hidden slot is dropped, which also covers the extra pager place
// behind the sizes.
void ChoiceWindow::pressItem(Container c, int k) {
    ButtonList& list = container(c);
    if (k < 0 || k >= list.count() || !list.buttons[static_cast<size_t>(k)].visible) return;
    // The callback is handed over for the option press to ask a quantity with; its argument is the
    // number the keypad starts from.
    const core::Reply r = optionPress(*this, c, k, [this](int start) {
        // The installation's own item keypad when it has one, else the cashier's quantity keypad; a
        // mobile device's keypad at the screen's corner.
        const bool small = layout_ == ChoiceLayout::Mobile;
        const QString pad = small ? "mtqtyadd" : ui::windowRegistered("tqtyadd") ? "tqtyadd" : "qtyadd";
        const QVariantList at = small ? QVariantList{0, 0} : QVariantList{113, 447};
        const std::optional<Decimal> n = ui::openKeypad(this, {pad, "數量", at, Decimal(start), 0});
        // A cancelled keypad, zero or a negative number counts as a quantity of 1; any other
        // answer is rounded to a whole number.
        return n && *n > Decimal(0) ? static_cast<int>(n->round(0).toInt()) : 1;
    });
    ui::showOutcome(r.said);
}

// Repaints everything from the lists and the form set and keeps no state of its own, so it can be
// called again at any time once the keys and boxes are built.
void ChoiceWindow::refresh() {
    auto draw = [&](const std::vector<QPushButton*>& shown, Container c) {
        const ButtonList& list = container(c);
        for (size_t k = 0; k < shown.size(); ++k) {
            // A key beyond the end of its list is drawn from a default slot, so a list shorter
            // than the row of keys is never read past its end.
            const ButtonSlot b = k < list.buttons.size() ? list.buttons[k] : ButtonSlot{};
            QString text = (b.pselect ? "☑ " : "☐ ") + q(b.caption);
            const std::string qty = optionQuantityText(b, 0);
            const std::string price = optionPriceText(b, priceDecimals_);
            if (!qty.empty()) text += " " + q(qty);
            if (!price.empty()) text += "\n" + q(price);
            shown[k]->setText(text);
            shown[k]->setVisible(b.visible);
            shown[k]->setStyleSheet(b.pselect ? "background:#d7ecd9;" : "");
        }
    };
    draw(sizes_, Container::Menus);
    const Container itemList = kind_ == ChoiceKind::SetMeal ? Container::SetMealItems : Container::Flavours;
    draw(items_, itemList);
    // Paging needs both the list's own pager switched on and more than one page; otherwise both
    // pager keys are hidden.
    const bool paging = container(itemList).point1.visible && container(itemList).pages > 1;
    if (back_) back_->setVisible(paging);
    if (next_) next_->setVisible(paging);
    // The group in view is the one whose number equals prngsno in the form set; the other groups
    // get their plain style back.
    for (size_t k = 0; k < groups_.size(); ++k)
        groups_[k]->setStyleSheet(groupKeys_[k] == fs_.prngsno ? "background:#cfe0f5;font-weight:bold;" : "");
    // A zero amount leaves the box empty instead of showing "0".
    auto money = [&](const Decimal& d) {
        return d == Decimal(0) ? QString() : q(d.toString(priceDecimals_));
    };
    if (kind_ == ChoiceKind::SetMeal) {
        boxes_[0]->setText(q(fs_.lcPmemon));
        boxes_[2]->setText(money(fs_.lnPaddprice));
    } else {
        boxes_[0]->setText(q(fs_.lcSmemon));
        boxes_[1]->setText(q(fs_.lcOmemon));
        // The size price counts only while a size is chosen; with an empty size string the box
        // stays blank even if lnSizeprice still holds a number. choices() applies the same rule.
        boxes_[2]->setText(money(fs_.lcSmemo.empty() ? Decimal(0) : fs_.lnSizeprice));
        boxes_[3]->setText(money(fs_.lnOaddprice));
    }
}

// Counts from 1 to 4. A box this kind of window does not have, 2 or 4 for a set meal, gives an
// empty text.
QString ChoiceWindow::box(int n) const {
    const QLabel* l = boxes_[n - 1];
    return l ? l->text() : QString();
}

// The flag is set before done() closes the window, because the opener reads it as soon as run()
// returns.
void ChoiceWindow::okClick() {
    confirmed_ = true;
    done(1);
}

// Only the flag tells a cancel: the choice strings in the form set stay as they were, so a caller
// of choices() must look at confirmed() as well.
void ChoiceWindow::cancelClick() {
    confirmed_ = false;
    done(0);
}

Choices ChoiceWindow::choices() const {
    Choices c;
    c.smemo = fs_.lcSmemo;
    c.smemon = fs_.lcSmemon;
    c.sizeprice = fs_.lcSmemo.empty() ? Decimal(0) : fs_.lnSizeprice;
    c.omemo = fs_.lcOmemo;
    c.omemon = fs_.lcOmemon;
    c.oaddprice = fs_.lnOaddprice;
    c.pmemo = fs_.lcPmemo;
    c.pmemon = fs_.lcPmemon;
    c.paddprice = fs_.lnPaddprice;
    return c;
}

// ---------------------------------------------------------------- by name

std::optional<Choices> WindowChoices::sizesAndFlavours(const GoodsButton& b, bool onCategory) {
    const int top = mobile_ ? 0 : 113, left = mobile_ ? 0 : 447;
    const ChoiceLayout layout = mobile_ ? ChoiceLayout::Mobile : ChoiceLayout::Desktop;
    // The opener reads these by position: 2 category key, 3 goods key, 4 menu number, 6 the
    // category flag. Moving an entry here means changing the registration too.
    const QVariantMap m =
        ui::openWindow(choiceWindowName(ChoiceKind::Flavours, layout), parent_,
                       {top, left, static_cast<qlonglong>(b.prnkno), static_cast<qlonglong>(b.prngno),
                        q(b.prnmenuno), 1, onCategory ? "1" : "0"},
                       "規格口味選擇")
            .toMap();
    // A missing lRet reads as false, so a window that answers with no map at all is taken as
    // cancelled.
    if (!m.value("lRet").toBool()) return std::nullopt;
    Choices c;
    c.smemo = s(m.value("lcSmemo"));
    c.smemon = s(m.value("lcSmemon"));
    c.sizeprice = decimalOf(m.value("lnSizeprice"));
    c.omemo = s(m.value("lcOmemo"));
    c.omemon = s(m.value("lcOmemon"));
    c.oaddprice = decimalOf(m.value("lnOaddprice"));
    return c;
}

// Unlike the flavour window there is no lRet in this answer. A cancel comes back as empty strings
// and a price of 0, so the result always holds a value and the caller has to test pmemo.
std::optional<Choices> WindowChoices::setMeal(const GoodsButton& b) {
    const int top = mobile_ ? 0 : 113, left = mobile_ ? 0 : 447;
    const ChoiceLayout layout = mobile_ ? ChoiceLayout::Mobile : ChoiceLayout::Desktop;
    const QVariantMap m = ui::openWindow(choiceWindowName(ChoiceKind::SetMeal, layout), parent_,
                                         {top, left, static_cast<qlonglong>(b.prnkno),
                                          static_cast<qlonglong>(b.prngno), q(b.prnmenuno), 1},
                                         "套餐選擇")
                              .toMap();
    Choices c;
    c.pmemo = s(m.value("lcPmemo"));
    c.pmemon = s(m.value("lcPmemon"));
    c.paddprice = decimalOf(m.value("lnPaddprice"));
    return c;
}

void registerChoiceWindows() {
    for (ChoiceLayout layout : {ChoiceLayout::Desktop, ChoiceLayout::Mobile})
        for (ChoiceKind kind : {ChoiceKind::Flavours, ChoiceKind::SetMeal}) {
            const bool meal = kind == ChoiceKind::SetMeal;
            // These counts include the pager's place, so a page shows 6 items on the small screen
            // and 8 on the desktop.
            const int items = layout == ChoiceLayout::Mobile ? 7 : 9;
            ui::registerWindow(
                choiceWindowName(kind, layout), meal ? "套餐選擇" : "規格口味選擇",
                [kind, meal, layout, items](QWidget* parent, const QVariantList& args) {
                    core::Globals& g = core::globals();
                    // Declared before the window, so it is destroyed after it: the window keeps
                    // only a reference to this database.
                    std::unique_ptr<db::Database> rn =
                        openRestaurantData((g.dataDir() / kRestaurantFile).string());
                    // A missing seventh argument gives an empty text, not "1", and so selects the
                    // groups on the goods.
                    ChoiceWindow w(kind, *g.data, *rn, s(args.value(4)), args.value(2).toLongLong(),
                                   args.value(3).toLongLong(), s(args.value(6)) == "1",
                                   cashier::Decimals::inForce().price, items, parent, layout);
                    w.run();
                    const Choices c = w.choices();
                    // With no lRet in the map, a cancelled set meal must be blanked here, or the
                    // caller would take the abandoned choices as real.
                    if (meal)
                        return QVariant(
                            QVariantMap{{"lcPmemo", w.confirmed() ? q(c.pmemo) : QString()},
                                        {"lcPmemon", w.confirmed() ? q(c.pmemon) : QString()},
                                        {"lnPaddprice", w.confirmed() ? decimalVariant(c.paddprice) : "0"}});
                    // Here the strings go back even after a cancel; the caller must read lRet
                    // before using them.
                    return QVariant(QVariantMap{{"lRet", w.confirmed()},
                                                {"lcSmemo", q(c.smemo)},
                                                {"lcSmemon", q(c.smemon)},
                                                {"lnSizeprice", decimalVariant(c.sizeprice)},
                                                {"lcOmemo", q(c.omemo)},
                                                {"lcOmemon", q(c.omemon)},
                                                {"lnOaddprice", decimalVariant(c.oaddprice)}});
                });
        }
    // The mobile item keypad: the cashier's quantity keypad at the given corner (top, left, start),
    // answering the whole quantity as the other keypads do (the number, "NOSHOW" when cancelled).
    ui::registerWindow("mtqtyadd", "數量輸入視窗", [](QWidget* parent, const QVariantList& args) {
        // A start value that is missing or is no number becomes 1, and a missing corner becomes 0,
        // 0.
        cashier::NumberPad w(cashier::NumberPadKind::Qtyadd,
                             Decimal::parse(args.value(2).toString().toStdString()).value_or(Decimal(1)),
                             parent, cashier::callerSessionOf(parent), args.value(0, 0).toInt(),
                             args.value(1, 0).toInt());
        w.run();
        // Both answers are wrapped in QVariant because a lambda without a declared return type
        // needs the same type from each return.
        if (!w.answer().confirmed) return QVariant("NOSHOW");
        return QVariant(q(w.answer().number.round(0).toString(0)));
    });
}

}  // namespace hd::ordering
