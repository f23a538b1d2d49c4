#pragma once
// The detail bar of a document window's line panel, which stands in the toolbar's place while the
// panel is open: delete, copy and insert a line (the window's own steps), the first line, a page up,
// a page down and the last line of the line grid, and closing the panel.
//
//   detailBar = new ui::DetailBar(Form1(), grid, {[this] { deleteLine(); }, [this] { copyLine(); },
//                                                 [this] { insertLine(); }, [this] { closePanel(); }});
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace hd::ui {

class XBrowse;

class DetailBar : public QWidget {
    Q_OBJECT
public:
    struct Steps {
        std::function<void()> deleteLine, copyLine, insertLine, closePanel;
    };
    // Buttons dellinebtn, closepanelbtn, copylinebtn, insertlinebtn, firstlinebtn, pguplinebtn,
    // pgdnlinebtn and lastlinebtn.
    DetailBar(QWidget* parent, XBrowse* grid, Steps steps, const QString& name = "detailbar");
    QPushButton* button(const QString& name) const;

private:
    void move(const QString& button);
    XBrowse* grid_;
};

}  // namespace hd::ui
