#pragma once
// Files that hold secrets (the mail password, copies of the settings file with its keys) are the
// platform's private files (platform/files/private_files.h): mode 0600, written whole or not at all.
#include "platform/files/private_files.h"

namespace hd::core {

using files::readWholeFile;
using files::writePrivateFile;

}  // namespace hd::core
