#pragma once
// The two module pages of the main menu: their page buttons, and the table that says, by page and
// module, which window each of the fifteen shared slots opens (with its arguments) or which notice
// it shows, with its caption and picture. The table is data; `fill` reads it with the module
// switches of the settings and the account's cost right, and the window only draws the answer.
//
//   PageFill f = fill(1, 5, core::globals().flags, core::globals()._xcost);
//   for (int i = 0; i < 15; ++i) draw(kSlots[i], f.place[i]);  // shown exactly when !action.empty()
//
// Opening a page says nothing: a module's notice belongs to pressing its own slot.
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/flags.h"
#include "core/named/advanced.h"
#include "core/outcome.h"

namespace hd::menu {

// What a tile or slot does when touched: nothing, open a window of the window table by name with
// its arguments, or say a notice. A value, never a command text.
struct SlotAction {
    enum class Kind { None, Window, Notice };
    Kind kind = Kind::None;
    QString window;      // Window: its name in the window table
    QVariantList args;   // Window: its arguments
    core::Outcome notice;  // Notice: what it says

    static SlotAction open(QString window, QVariantList args = {});
    static SlotAction say(core::Outcome notice);
    // Nothing to do: no action, or a window name or notice of blanks only.
    bool empty() const;
    friend bool operator==(const SlotAction&, const SlotAction&) = default;
};

// The slot positions of a page in the order they are refreshed: rows 2 to 4, columns 2 to 6.
inline constexpr std::array<int, 15> kSlots = {22, 23, 24, 25, 26, 32, 33, 34, 35, 36, 42, 43, 44, 45, 46};
// The place of a slot position in kSlots; -1 for a position that is no slot.
int slotIndex(int slot);

struct SlotFill {
    QString caption;
    QString picture;  // a file of the picture folder; empty for none
    SlotAction action;
};

struct PageFill {
    std::array<SlotFill, 15> place;  // in kSlots order
};

// A page button: its tile position (11 … 16, 21, 31, 41), caption, picture and module number.
struct PageButton {
    int tile;
    QString caption;
    QString picture;
    int module;
};
// The buttons of page 1 (nine) or page 2 (eight; its position 41 stays empty).
const std::vector<PageButton>& pageButtons(int page);

// How a row's switch decides.
enum class SlotRule {
    Switch,          // the module's switch off ('0'): the module's notice; otherwise the window
    OnlyWhenOn,      // the slot exists only while its switch is '1'; otherwise empty and hidden
    CostRight,       // switch off: the notice; on: the window with the cost right, else the cost notice
    Einvoice,        // on while either of the two e-invoice switches is not '0'
    EinvoiceUpload,  // as Einvoice, then the upload switch: off gives the upload notice; on opens
                     // the window chosen by string 6 position 98
    UploadTarget,    // the upload: the document store at string 7 position 223 '4', else the web
                     // service in its manual mode
};

// One row of the module page table: a slot of one module of one page.
struct ModuleRow {
    int page;
    int module;
    int slot;
    const char* caption;
    const char* picture;
    const char* window;  // the window it opens; for EinvoiceUpload and UploadTarget the first choice
    std::optional<settings::named::Switch> flag;  // the module's switch; none: the slot has none
    const char* moduleName;  // named in the notice of a switched-off module
    SlotRule rule = SlotRule::Switch;
};
const std::vector<ModuleRow>& moduleTable();

// The notice of a switched-off module, and the cost notice.
core::Outcome moduleNotice(const std::string& moduleName, std::string_view string, int position);
core::Outcome moduleNotice(const std::string& moduleName, const settings::named::Entry& module);
inline core::Outcome costNotice() {
    return core::Outcome::info("此帳號無查看成本權限");
}

// Page 1 or 2 for module `pmainid`: all fifteen slots (a slot the module does not use is empty),
// from the switches in `flags` and the cost right `xcost` (1 allows). Reads nothing else.
PageFill fill(int page, int pmainid, const core::Flags& flags, int xcost);

}  // namespace hd::menu
