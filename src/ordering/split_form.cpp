/*
 * Lets the user choose into how many tables one table is split and shows the result before it is
 * confirmed. splitLayout works out numbers and places, and both the preview and the answer are
 * made with it, so what is drawn is what is returned. The chosen count is the state that changes;
 * setCount stores it and redraw brings labels, buttons and preview in line. The answer travels in
 * pkeyvalue, which stays invalid unless the user confirms.
 */
#include "ordering/split_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "ui/controls/dialog_kit.h"

namespace hd::ordering {

namespace {
// Also sets the width of the form's grid, one column for each choice from 2 to 6.
constexpr int kMostParts = 6;

// A small drawing of the parts within the table's place.
class SplitPreview : public QWidget {
public:
    explicit SplitPreview(QWidget* parent) : QWidget(parent) { setMinimumSize(320, 220); }
    std::vector<SplitPart> parts;
    // width and height hide the QWidget methods of the same name, so paintEvent names the base
    // class to get the widget's own size.
    int left = 0, top = 0, width = 1, height = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(245, 240, 228));
        // The smaller ratio keeps the proportions and leaves 10 pixels on each side. A 320 by 220
        // widget and an 80 by 60 table give 3.75 and 3.33, so 3.33 is used. The max guards against
        // division by zero.
        const double scale = std::min((this->QWidget::width() - 20.0) / std::max(1, width),
                                      (this->QWidget::height() - 20.0) / std::max(1, height));
        for (const SplitPart& s : parts) {
            const QRectF r(10 + (s.left - left) * scale, 10 + (s.top - top) * scale, s.width * scale,
                           s.height * scale);
            p.setPen(QPen(QColor(60, 60, 60), 1));
            // Compares addresses: the first entry is the table that keeps its number, and it is
            // painted yellow.
            p.setBrush(&s == &parts.front() ? QColor(255, 255, 128) : QColor(255, 255, 255));
            p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 6, 6);
            p.drawText(r, Qt::AlignCenter, QString::fromStdString(s.tableno));
        }
    }
};
}  // namespace

std::vector<SplitPart> splitLayout(const std::string& tableno, int top, int left, int width, int height,
                                   int count) {
    const int n = std::clamp(count, 2, kMostParts);
    // A near-square grid: 5 parts give 3 columns and 2 rows, with the last cell left open.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int rows = (n + columns - 1) / columns;
    // Whole-number division may leave a strip unused: a width of 80 in 3 columns gives parts of
    // 26. No part gets smaller than 1.
    const int w = std::max(1, width / columns), h = std::max(1, height / rows);
    std::vector<SplitPart> out;
    for (int i = 0; i < n; ++i) {
        const std::string no = i == 0 ? tableno : tableno + "-" + std::to_string(i);
        // Fills row by row. In an 80 by 60 table split into 5, part 4 lies in row 1 and column 1,
        // so 30 below the top and 26 from the left.
        out.push_back({no, top + (i / columns) * h, left + (i % columns) * w, w, h, 0});
    }
    return out;
}

Sptable::Sptable(const QVariantList& args, QWidget* parent) : ui::StdForms("sptable", parent) {
    setWindowTitle("拆桌");
    tableno_ = args.value(0).toString().trimmed().toStdString();
    top_ = args.value(3).toInt();
    left_ = args.value(4).toInt();
    // A missing or non-positive size keeps the default of 80 by 60.
    if (args.value(5).toInt() > 0) width_ = args.value(5).toInt();
    if (args.value(6).toInt() > 0) height_ = args.value(6).toInt();
    pcondflag = 3;
    auto* lay = new QGridLayout(Form1());
    lay->addWidget(
        ui::touchLabel(Form1(), "title", QString("桌號 %1 拆成").arg(QString::fromStdString(tableno_))), 0, 0,
        1, kMostParts - 1);
    for (int n = 2; n <= kMostParts; ++n) {
        // The object name carries the count, and redraw finds the button again by that name.
        QPushButton* b = ui::touchButton(Form1(), QString("count%1").arg(n), QString("%1 桌").arg(n), 80, 56);
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, [this, n] { setCount(n); });
        lay->addWidget(b, 1, n - 2);
    }
    parts_ = ui::touchLabel(Form1(), "parts", "", 20);
    lay->addWidget(parts_, 2, 0, 1, kMostParts - 1);
    preview_ = new SplitPreview(Form1());
    lay->addWidget(preview_, 3, 0, 1, kMostParts - 1);
    QPushButton* ok = ui::touchButton(Form1(), "okbtn", "確定", 120, 60);
    QPushButton* cancel = ui::touchButton(Form1(), "cancelbtn", "取消", 120, 60);
    connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    lay->addWidget(ok, 4, 0, 1, 2);
    lay->addWidget(cancel, 4, 3, 1, 2);
    // Invalid from the start, so a form closed without confirming reads as an abandoned split.
    // redraw has to come after the controls it fills exist.
    pkeyvalue = QVariant();
    redraw();
}

void Sptable::setCount(int n) {
    count_ = std::clamp(n, 2, kMostParts);
    redraw();
}

void Sptable::redraw() {
    auto* p = static_cast<SplitPreview*>(preview_);
    p->parts = splitLayout(tableno_, top_, left_, width_, height_, count_);
    p->left = left_;
    p->top = top_;
    p->width = width_;
    p->height = height_;
    QStringList names;
    for (const SplitPart& s : p->parts) names << QString::fromStdString(s.tableno);
    parts_->setText(names.join("、"));
    // A checkable button toggles itself when clicked, so pressing the current choice again would
    // release it; setting each one from count_ keeps exactly one pressed.
    for (int n = 2; n <= kMostParts; ++n)
        if (auto* b = Form1()->findChild<QPushButton*>(QString("count%1").arg(n))) b->setChecked(n == count_);
    p->update();
}

void Sptable::okClick() {
    QVariantList out;
    // The keys must match those TableHost::splitForm reads, including the capital in tbHeight.
    for (const SplitPart& s : splitLayout(tableno_, top_, left_, width_, height_, count_))
        out << QVariantMap{{"tableno", QString::fromStdString(s.tableno)},
                           {"tbtop", s.top},
                           {"tbleft", s.left},
                           {"tbwidth", s.width},
                           {"tbHeight", s.height},
                           {"tbpamt", s.pamt}};
    pkeyvalue = out;
    done(1);
}

void Sptable::cancelClick() {
    pkeyvalue = QVariant();
    done(0);
}

}  // namespace hd::ordering
