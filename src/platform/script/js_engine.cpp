/*
 * Looks up the module's factory on the first call and keeps the pointer; a lookup that throws is
 * tried again next time.
 */
#include "platform/script/js_engine.h"

#include "platform/libs/libs.h"

namespace hd::js {

std::unique_ptr<Engine> newEngine(bool console) {
    static const auto make =
        reinterpret_cast<decltype(&hd_js_new_engine)>(libs::moduleSymbol("libhdjs.so", "hd_js_new_engine"));
    return std::unique_ptr<Engine>(make(console));
}

}  // namespace hd::js
