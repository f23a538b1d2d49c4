#pragma once
// The record navigator: first, previous, next and last row of the window's master, with the
// detail views brought into step.
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

namespace hd::ui {

class StdForms;

class FPointer : public QWidget {
    Q_OBJECT
public:
    explicit FPointer(QWidget* parent, const QString& name = "fpointer1");

    QString ptablename = "outp_v";
    QString pmainkey = "ctmno";
    bool pviewdbf = false;
    bool potom = false;
    std::array<QString, 10> pitemtables = {"opitem_v"};

    QPushButton* button(const QString& name) const;
    // 1: at the first row, 2: at the last, 3: in between; other values change nothing.
    void onoffbtn(int mode);
    std::function<void(int mode)> onButtons;  // windows mirror the states on their own pictures
    std::function<void()> onBell;             // the bell of the previous/next ends

    void topClick();
    void backClick();
    void nextClick();
    void endClick();

signals:
    // The first/previous/next/last states changed (after a move): picture bars follow it.
    void buttonsChanged();

private:
    StdForms* form() const;
    void afterMove(int mode);
    bool refind();  // a view master: requery and go back to the current key
};

}  // namespace hd::ui
