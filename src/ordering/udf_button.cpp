/*
 * Turns a button press into the run of a site script found by the button's name, hands the script
 * the window it acts on, and answers a missing, unreadable or failing script with the same
 * warning.
 */
#include "ordering/udf_button.h"

#include "platform/script/script_host.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/site_scripts.h"

namespace hd::ordering {

core::Reply programPress(const QString& buttonName, QObject* form) {
    const QString program = buttonName.trimmed() + "_click";
    auto refuse = [&] {
        return core::Reply::no(core::Outcome::warning("程式檔" + program.toStdString() + "未建立,請先建立!"));
    };
    const QString file = ui::siteScriptFile(program);
    if (file.isEmpty()) return refuse();
    const std::optional<QString> source = script::readSiteFile(file);
    if (!source) return refuse();
    script::ScriptContext context;
    context.ooKey = form;
    context.helpers = ui::standardHelpers();
    if (!script::ScriptHost::run(*source, program, context).ok) return refuse();
    return core::Reply::yes();
}

ProgramButton::ProgramButton(const QString& name, QWidget* parent) : QPushButton("Command1", parent) {
    setObjectName(name);
    // Name and window are read at the moment of the press, so a later rename or a move to another
    // parent takes effect.
    connect(this, &QPushButton::clicked, this, [this] { ui::showOutcome(programPress(objectName(), window()).said); });
}

}  // namespace hd::ordering
