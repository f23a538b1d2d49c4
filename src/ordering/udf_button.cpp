#include "ordering/udf_button.h"

#include "core/msgbox.h"
#include "platform/script/script_host.h"
#include "ui/forms/site_scripts.h"

namespace hd::ordering {

bool programPress(const QString& buttonName, QObject* form) {
    const QString program = buttonName.trimmed() + "_click";
    auto refuse = [&] {
        core::msgbox(std::string(kProgramMissingHead) + program.toStdString() + kProgramMissingTail);
        return false;
    };
    const QString file = ui::siteScriptFile(program);
    if (file.isEmpty()) return refuse();
    const std::optional<QString> source = script::readSiteFile(file);
    if (!source) return refuse();
    script::ScriptContext context;
    context.ooKey = form;
    context.helpers = ui::standardHelpers();
    if (!script::ScriptHost::run(*source, program, context).ok) return refuse();
    return true;
}

ProgramButton::ProgramButton(const QString& name, QWidget* parent) : QPushButton("Command1", parent) {
    setObjectName(name);
    connect(this, &QPushButton::clicked, this, [this] { programPress(objectName(), window()); });
}

}  // namespace hd::ordering
