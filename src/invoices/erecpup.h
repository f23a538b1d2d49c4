#pragma once
// The provider's portal page window (erecpup).
#include <QPushButton>

#include "ui/forms/stdforms.h"

namespace hd::ui {
class WebPage;
}  // namespace hd::ui
class QFrame;
class QLabel;
class QVBoxLayout;

namespace hd::invoices {

// 電子發票傳輸作業: the provider's portal page webrecphk.aspx under the base address (6/99-148),
// shown inside the window under its title bar (ui/web/web_page.h); a page that cannot be reached
// shows the system's own page naming the address. Where the engine cannot run (its module missing),
// the page opens in the desktop's web browser instead and the window says why.
class Erecpup : public ui::StdForms {
    Q_OBJECT
public:
    explicit Erecpup(QWidget* parent = nullptr);
    ui::WebPage* page = nullptr;  // the page control; nullptr when it could not be made
    QString pageWhy;              // why not
    QLabel* status = nullptr;     // with the outside browser: whether the page went to it
    QLabel* address = nullptr;
    QFrame* waiting = nullptr;  // while a page loads: its address and 取消 ("cancelload")
    QLabel* waitAddress = nullptr;
    QPushButton* picture(const QString& name) const;
    static QString portalAddress();  // the base address trimmed, then the page
    void openPage();                 // outside: "S 無法開啟網頁:" + address when refused

protected:
    void initFormSet() override;

private:
    QVBoxLayout* layout_ = nullptr;
    QPushButton* again = nullptr;
    bool pageRefused = false;
};

}  // namespace hd::invoices
