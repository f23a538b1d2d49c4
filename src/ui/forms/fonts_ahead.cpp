/*
 * Runs fontconfig's FcInit on its own thread and joins it on destruction.
 */
#include "ui/forms/fonts_ahead.h"

#include <fontconfig/fontconfig.h>

namespace hd::ui {

FontsAhead::FontsAhead() : reader_([] { FcInit(); }) {}

FontsAhead::~FontsAhead() {
    if (reader_.joinable()) reader_.join();
}

}  // namespace hd::ui
