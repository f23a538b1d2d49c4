#pragma once
// The weighing scale on a serial port, as the goods tiles read it (`readweight`).
//
// The scale is asked for a weight by "W" and a carriage return, and answers one line ending in CR
// or LF: an optional status word, the weight with an optional sign and decimal point, and an
// optional unit, e.g. "ST,GS,+  1.250kg" or "  0.850". A line whose status is "US" (unstable) or
// that carries no number, a negative weight, a port that will not open and a scale that does not
// answer in time all read 0: nothing was read, and the caller may try again.
#include <chrono>
#include <string_view>

#include "platform/device/serial_port.h"
#include "platform/text/decimal.h"

namespace hd::device {

// The weight of one answer line; 0 for a line that holds none (see above).
Decimal parseWeightLine(std::string_view line);

// One reading through `scale` on `port`: the port opened for the request and closed after it.
Decimal readWeight(SerialPort& scale, int port,
                   std::chrono::milliseconds wait = std::chrono::milliseconds(800));

// Up to `tries` readings (below 1 counts as 1); the first that is not 0, or 0 when none was.
Decimal readWeightTries(SerialPort& scale, int port, int tries,
                        std::chrono::milliseconds wait = std::chrono::milliseconds(800));

}  // namespace hd::device
