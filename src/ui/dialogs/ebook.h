#pragma once
// The help manual viewer `ebook`: shows DOC/<caption>.pdf of the working folder inside the program,
// and the manual list `lookpdf` of every PDF in DOC. A manual that is missing or cannot be read is
// said in a message and in the viewer's own place, never as an empty window.
//
// Widths count character columns of 8 pixels and heights rows of 20 pixels, the units its sizes
// are given in (normal: 40 x 36.11).
#include <QString>

#include "ui/forms/stdforms.h"

#include <memory>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QTimer;

namespace hd::ui {

class PdfPages;

class Ebook : public StdForms {
    Q_OBJECT
public:
    static constexpr double kColumnPx = 8.0;
    static constexpr double kRowPx = 20.0;

    // `caption` is the opening window's caption as it stands.
    explicit Ebook(const QString& caption, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    ~Ebook() override;
    // Opens the viewer modally for a window's caption.
    static void help(const QString& caption, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);

    QString lcNowpdfname;  // the manual list's answer (empty: none)

    QString path() const;  // the path box
    bool showingManual() const;  // a PDF is on show (not the missing-manual note)
    int pageCount() const;       // of the PDF on show; 0 without one
    double widthUnits() const { return width_; }
    double heightUnits() const { return height_; }

    // ---- what the buttons do
    void showStep();
    void narrowClick();
    void narrowTick();  // one step of the held narrow button
    void widen();
    void normalSize();
    void openList();
    void closeViewer();

    // The folder of the manuals: DOC of the working folder (a folder "doc" in any case serves).
    static QString docFolder();

protected:
    void initFormSet() override;  // half a row below anchor point 1

private:
    void applySize();

    QLineEdit* path_ = nullptr;
    std::unique_ptr<PdfPages> pdf_;
    QLabel* missing_ = nullptr;
    QStackedLayout* pages_ = nullptr;
    QTimer* repeat_ = nullptr;
    double width_ = 40.0;
    double height_ = 36.11;
    db::DataSession* callerSession_ = nullptr;
};

}  // namespace hd::ui
