/*
 * Builds the windows that pick tastes and a promotion, and answers the callers that open them by
 * name. Each registered function reads its arguments by position, runs its window and packs the
 * result into a named map. Inside the taste window the slots and the form set are the state: a
 * press hands both to tasteSetPress, and redraw then copies them onto the Qt buttons. The taste
 * data comes from g_openerData while a TasteWindowData stands, else from a database opened for
 * that one call.
 */
#include "ordering/taste_windows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "documents/sale_document.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "ordering/choice.h"
#include "ordering/lists.h"
#include "ordering/pagers.h"
#include "ordering/restaurant_data.h"
#include "ordering/row_read.h"
#include "ordering/taste.h"
#include "ordering/window_parts.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::ordering {

namespace {

// Not owned. Null means that no opener has lent its data, and the flavorform function then opens
// its own.
db::Database* g_openerData = nullptr;

// A zero price gives no text, so redraw leaves out the second line of the button. The plus sign is
// added here for prices above zero only.
QString priceText(const Decimal& p) {
    if (p == Decimal(0)) return {};
    const int pd = cashier::Decimals::inForce().price;
    return (p > Decimal(0) ? "+" : "") + QString::fromStdString(p.toString(pd));
}

// The promotion picker: one button per promotion offered, and 不選 for none.
class PromoPicker : public ui::StdForms {
public:
    PromoPicker(const QVariantList& offered, QWidget* parent) : StdForms("getpromo", parent) {
        setWindowTitle(ui::tr2("搭配促銷", "Promotion"));
        auto* lay = new QVBoxLayout(Form1());
        lay->setContentsMargins(18, 18, 18, 18);
        lay->addWidget(ui::touchLabel(Form1(), "Slabel1", ui::tr2("請選擇搭配促銷", "Choose a promotion")));
        int n = 0;
        for (const QVariant& v : offered) {
            const QVariantMap m = v.toMap();
            const QString no = m.value("promono").toString();
            auto* b = ui::touchButton(
                Form1(), QString("promo%1").arg(++n),
                m.value("promname").toString().trimmed().isEmpty() ? no : m.value("promname").toString(), 360,
                60);
            // The promotion number is captured by value, since the loop's variable is gone by the
            // time of the click.
            connect(b, &QPushButton::clicked, this, [this, no] {
                pkeyvalue = no;
                done(QDialog::Accepted);
            });
            lay->addWidget(b);
        }
        auto* none = ui::touchButton(Form1(), "cancelbtn", ui::tr2("不選", "None"), 360, 60);
        connect(none, &QPushButton::clicked, this, [this] {
            pkeyvalue = QString(10, ' ');
            done(QDialog::Rejected);
        });
        lay->addWidget(none);
        // Set before any click, because the getpromo function reads pkeyvalue without looking at
        // how the window ended: closing it without a button answers ten blanks, the same as 不選.
        pkeyvalue = QString(10, ' ');
    }
};

}  // namespace

TasteSetWindow::TasteSetWindow(db::Database& rn, const std::string& tsmno, long long pkno,
                               const std::string& codes, const QString& itemName, QWidget* parent)
    : StdForms("flavorform", parent), rn_(rn), slots_(kTasteSetButtons) {
    setWindowTitle(ui::tr2("口味選擇", "Tastes"));
    fs_.pmemo = codes;
    // When no row matches, pnowthno keeps its initial value and the window still opens. Of several
    // sets for one item, the lowest fsetno is taken.
    rn_.query(
        R"(SELECT "fsetno"
           FROM "RNFSET"
           WHERE "_del" = 0 AND "tsmno" = ? AND "pkno" = ?
           ORDER BY "fsetno", "_recno" LIMIT 1)",
        {std::string(cp950::rtrim(tsmno)), static_cast<int64_t>(pkno)}, [&](const db::RowReader& r) {
            fs_.pnowthno = rows::text(r, 0);
            return false;
        });
    const std::vector<TasteRow> tastes = tasteList(rn_, 0, kTasteSetButtons);
    // slots_ is indexed by the length of the list, so the list must stay within the 35 rows asked
    // for. Slots past its end stay as constructed; redraw hides a slot that is not visible and
    // press ignores it.
    for (size_t k = 0; k < tastes.size(); ++k) {
        ButtonSlot& b = slots_[k];
        b.visible = true;
        b.ptasteno = tastes[k].tasteno;
        b.pshowname = tastes[k].taname;
        b.pprice = tastes[k].taprice;
        b.pselect = codesHold(codes, b.ptasteno);
    }
    Form1()->setObjectName("Form1");
    auto* lay = new QGridLayout(Form1());
    lay->setContentsMargins(14, 14, 14, 14);
    lay->setSpacing(6);
    lay->addWidget(ui::touchLabel(Form1(), "Slabel1", itemName), 0, 0, 1, 7);
    constexpr int kColumns = 7;
    for (int k = 0; k < kTasteSetButtons; ++k) {
        QPushButton* w = ui::touchButton(Form1(), QString("gflavbtn%1").arg(k + 1), "", 120, 70);
        w->setCheckable(true);
        connect(w, &QPushButton::clicked, this, [this, k] { press(k); });
        // Row 0 holds the item name, so the buttons start at row 1: k = 34, the last, gives row 1
        // + 34 / 7 = 5 and column 34 % 7 = 6. The foot of the window is fixed at row 7.
        lay->addWidget(w, 1 + k / kColumns, k % kColumns);
        // shown_[k] and slots_[k] must stay the same taste, as redraw pairs them by index.
        shown_.push_back(w);
    }
    names_ = ui::touchLabel(Form1(), "stextbox2", "");
    names_->setWordWrap(true);
    lay->addWidget(names_, 7, 0, 1, 5);
    const FootKeys keys = footKeys(
        Form1(), [this] { cancel(); }, [this] { confirm(); });
    lay->addWidget(keys.cancel, 7, 5);
    lay->addWidget(keys.ok, 7, 6);
    // Comes last because redraw writes to the buttons and to names_.
    redraw();
}

void TasteSetWindow::press(int n) {
    if (!slots_.at(static_cast<size_t>(n)).visible) return;
    ui::showOutcome(tasteSetPress(rn_, fs_, slots_, n, &ui::showOutcome).said);
    // Runs after a refused press too. A checkable button flips itself when clicked, so a choice
    // undone in the slots would otherwise still look pressed.
    redraw();
}

void TasteSetWindow::redraw() {
    const bool english = core::globals().english();
    for (size_t k = 0; k < shown_.size(); ++k) {
        const ButtonSlot& b = slots_[k];
        QPushButton* w = shown_[k];
        w->setVisible(b.visible);
        const QString price = priceText(b.pprice);
        w->setText(QString::fromStdString(b.pshowname) + (price.isEmpty() ? "" : "\n" + price));
        w->setChecked(b.pselect);
        // A chosen taste is drawn sunken, with its mark.
        w->setStyleSheet(b.pselect ? "background:#f4c95d;border:3px inset #8a6d1f;" : "");
        if (english) w->setFont(QFont("Arial", w->font().pointSize()));
    }
    names_->setText(QString::fromStdString(fs_.prem));
}

void TasteSetWindow::confirm() {
    // The flavorform function decides by this flag, not by the dialog's result code.
    confirmed_ = true;
    done(QDialog::Accepted);
}

void TasteSetWindow::cancel() {
    confirmed_ = false;
    done(QDialog::Rejected);
}

// The earlier pointer is kept and put back by the destructor, so openers can nest as long as they
// end in reverse order. The database must outlive this object.
TasteWindowData::TasteWindowData(db::Database& rn) : before_(g_openerData) {
    g_openerData = &rn;
}
TasteWindowData::~TasteWindowData() {
    g_openerData = before_;
}

void registerTasteWindows() {
    ui::registerWindow("flavorform", "口味選擇", [](QWidget* parent, const QVariantList& args) {
        // This is the answer both for a cancelled window and for a database error; the values are
        // replaced only after a confirmed choice.
        QVariantMap out{{"lTastemark", false},
                        {"lcTemp_memo", QString()},
                        {"lcTemp_memon", QString()},
                        {"lnTemp_oaddprice", 0}};
        // Declared ahead of the window, which holds a reference to the database, so that the
        // window is destroyed first.
        std::unique_ptr<db::Database> own;
        try {
            if (!g_openerData) own = openSiteRestaurantData();
            // value() gives an invalid QVariant for a missing position, so a short argument list
            // yields blank text or 0.
            TasteSetWindow w(g_openerData ? *g_openerData : *own, args.value(2).toString().toStdString(),
                             args.value(3).toLongLong(), args.value(4).toString().toStdString(),
                             args.value(5).toString(), parent);
            w.run();
            if (!w.confirmed()) return QVariant(out);
            out["lTastemark"] = true;
            out["lcTemp_memo"] = QString::fromStdString(w.formSet().pmemo);
            out["lcTemp_memon"] = QString::fromStdString(w.formSet().prem);
            out["lnTemp_oaddprice"] = decimalVariant(w.formSet().paddprice);
        } catch (const db::DbError&) {
            ui::showOutcome(kNoChannel);
        }
        return QVariant(out);
    });
    ui::registerWindow("getpromo", "搭配促銷", [](QWidget* parent, const QVariantList& args) {
        PromoPicker w(args.value(1).toList(), parent);
        w.run();
        return QVariant(QVariantMap{{"lcPromono", w.pkeyvalue.toString()}});
    });
}

}  // namespace hd::ordering
