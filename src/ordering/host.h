#pragma once
// What an ordering screen supplies to the ordering buttons: its form-set properties, its containers
// of numbered buttons with their pager `point1`, its default fonts and colours, and its data. The
// buttons and pagers work only through this; a screen that implements it can place them.
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/text/decimal.h"

namespace hd::ordering {

// A font text "name,size,": the name before the first comma, the size between the first and second.
struct FontText {
    bool apply = false;  // a comma and a name: the label takes both
    std::string name;
    double size = 0;  // 0 when the size part is blank or not a number
};
FontText parseFontText(std::string_view text);

struct ButtonSlot;
// The font text on a button's label: name and size when the text names a font, else nothing.
void applyFont(ButtonSlot& b, std::string_view fontText);

// One numbered button of a container, with the key properties its filler writes.
struct ButtonSlot {
    bool visible = false;
    std::string caption;
    int textColor = 0, backColor = 0;
    std::string fontName;
    double fontSize = 0;
    std::string prnmenuno;  // menu number
    long long prnkno = 0;   // category key
    long long prngno = 0;   // goods key within the menu
    std::string pgoodno, pgoodname;
    Decimal pprice;
    long long ppkno = 0;  // choice buttons: the item key
    int pmode = 0;        // 0 size, 1 flavour, 2 set-meal item
    bool pselect = false;
    int pqty = 0;
    std::string prngsno;              // flavour-group and set-meal-group buttons: the group
    std::string ptasteno, pshowname;  // taste buttons: the taste and its name (pprice: its added price)
    // Picture-menu buttons: the row's picture file, and whether the button shows it (the file is there).
    std::string ppath;
    bool pimgmk = false;
};

struct Pager {
    bool visible = false;
    int ppmode = 0;
};

// A container: its buttons 1 … N (N = its count property, at least 2) and its pager.
struct ButtonList {
    std::vector<ButtonSlot> buttons;
    Pager point1;
    int pages = 0, page = 0;  // total pages and current page (the host's counter properties)
    explicit ButtonList(int n = 0) : buttons(static_cast<size_t>(n)) {}
    int count() const { return static_cast<int>(buttons.size()); }
};

enum class Container {
    Menus,          // menuctn: mbtn<n>
    Categories,     // kindctn: kbtn<n>
    Goods,          // goodctn: gbtn<n>
    Flavours,       // menuctnoi: gbtnoi<n>
    SetMealItems,   // menuctnpi: gbtnpi<n>
    FlavourGroups,  // menuctno: gbtno<n>
    SetMealGroups   // menuctnp: gbtnp<n>
};

// The host's defaults for empty buttons and its row-style switches.
struct Looks {
    std::string fontName = "Microsoft JhengHei";  // lcFont_Default_name
    double fontSize = 12;                         // lnFont_Default_size
    std::string fontString;                       // lcFont_Default_String
    bool rowLooks = false;                        // lcFont_Default_mark '1'
    bool itemRowLooks = false;                    // flavour and set-meal buttons from their rows
    // The picture-menu and taste buttons' own colours and fonts from their rows (8/227-229 in the
    // library's own reading; the host decides where it keeps them).
    bool pictureRowFont = true, pictureRowBack = true;
    int amountDecimals = 0;  // cAmodec
    int menuBack = 0, categoryBack = 0, goodsBack = 0, itemBack = 0;
    int defaultBack(Container c) const;
};

// The form-set properties the buttons share.
struct FormSet {
    std::string prnmenuno;
    long long prnkno = 0, prngno = 0;
    std::string prngsno;  // flavour or set-meal group in view
    long long prngxno = 0;
    std::string podatatype = "0";  // '0': flavour groups on the goods, else on its category
    // Choice strings of the goods being ordered, their names and added prices (the window's boxes).
    std::string lcSmemo, lcSmemon, lcOmemo, lcOmemon, lcPmemo, lcPmemon;
    Decimal lnSizeprice, lnOaddprice, lnPaddprice;
    // The taste-set window: its choice string, the chosen names and added price, the set in view.
    std::string pmemo, prem, pnowthno;
    Decimal paddprice;
    // The taste codes of the order line under the cursor, which the taste pager marks from.
    std::string lcGnow_omemo;
};

class OrderingHost {
public:
    virtual ~OrderingHost() = default;
    // The shop's data (goods, members) and the restaurant tables' own file (restaurant_data.h).
    virtual db::Database& data() = 0;
    virtual db::Database& restaurant() = 0;
    virtual FormSet& formSet() = 0;
    virtual ButtonList& container(Container c) = 0;
    virtual const Looks& looks() const = 0;
    // Redraw after a press changed buttons.
    virtual void refresh() {}
};

}  // namespace hd::ordering
