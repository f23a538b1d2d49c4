#pragma once
// The main menu `funhk` a back-office user works from after the login: 23 tiles that open the
// back-office windows (some after a front-desk right), the member quick search with the member card
// and its purchase history, the staff panel with the shift change and the log-out, and two module
// pages whose fifteen slots are filled by module (module_table.h). Every window opens by name
// through the window table (ui/forms/window_table.h); one nobody registered says it is not built.
// The menu stays open until the user logs out: the staff panel's log-out, the quit image, or the
// cashier coming back with the quit marker `lcQuitmk` at '1'.
#include <QToolButton>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "menu/layout.h"
#include "menu/module_table.h"
#include "menu/quick_search.h"
#include "menu/tile.h"
#include "ui/forms/stdforms.h"

class QFrame;
class QLabel;
class QPushButton;

namespace hd::ui {
class OpKey;
class STextBox;
}  // namespace hd::ui

namespace hd::menu {

class Funhk : public ui::StdForms {
    Q_OBJECT
public:
    // `width` and `height`: the screen's, which the menu takes and hands on to the cashier.
    Funhk(int width, int height, QWidget* parent = nullptr);
    ~Funhk() override;

    // ---- the form set's own properties
    int pmainid = 0;                  // the module of the page button touched last
    std::array<SlotAction, 15> pfun;  // the slot actions pfun22 … pfun46, in kSlots order
    const SlotAction& slotAction(int slot) const;

    // ---- what the window holds
    MenuTile* tile(const QString& name) const;                // a main-page tile, "S11" …
    MenuTile* pageTile(int page, const QString& name) const;  // a module page's position
    QWidget* page(int page) const;                            // Container10, Container4
    ui::STextBox* searchBox() const { return search_; }
    QWidget* memberCard() const { return card_; }
    QWidget* staffPanel() const { return staff_; }
    QPushButton* adjustButton() const { return adjust_; }
    const std::string& cardMember() const { return cardCtmno_; }  // 10 places; blank: none shown
    QString field(const QString& name) const;  // a read-only field of the card or the panel by name
    int layoutMode() const { return mode_; }

    // ---- what the presses do
    void tileClick(const QString& name);
    void counterClick();       // S11
    void pageImage(int page);  // Image6 (page 1), Image3 (page 2)
    void mainPageImage();      // Image4
    void pageButton(int page, int module);
    // Shows exactly the slots of `page` whose action is not empty, all three parts together.
    void refreshPage(int page);
    void slotClick(int page, int slot);
    void keyImage();
    void helpImage();
    void updateImage();
    void keyboardImage();
    void clearImage();
    void quickSearch();
    void historyClick();
    void shiftClick();
    void logout();  // the staff panel's log-out, the quit image and the cashier's quit marker
    void adjustClick();

    // The end of the program after the backup tile's copy; by default the event loops end.
    static void setProgramEnd(std::function<void()> end);

protected:
    void initForm1() override;
    void initFormSet() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildSearchBar();
    void buildPanels();
    void buildTiles();
    void buildPages();
    void buildImages();
    void applyLayout();
    void fillStaffPanel();
    void showCard(const std::optional<MemberCard>& m);
    void clearCard();
    void showPanels();

    int width_, height_;
    int mode_;
    MenuGeometry geo_;
    std::map<QString, MenuTile*> tiles_;
    std::array<std::map<QString, MenuTile*>, 2> pages_;
    std::array<QFrame*, 2> pageFrames_{};
    QWidget* bar_ = nullptr;
    ui::STextBox* search_ = nullptr;
    std::array<QToolButton*, 4> barImages_{};
    std::array<QToolButton*, 6> images_{};
    QWidget* card_ = nullptr;
    QWidget* staff_ = nullptr;
    QPushButton* adjust_ = nullptr;
    QLabel *system_ = nullptr, *title_ = nullptr, *version_ = nullptr;
    QLabel *cardPhoto_ = nullptr, *staffPhoto_ = nullptr;
    ui::OpKey* sex_ = nullptr;
    std::map<QString, QLabel*> fields_;
    std::string cardCtmno_ = std::string(10, ' ');
    bool searching_ = false;
};

}  // namespace hd::menu
