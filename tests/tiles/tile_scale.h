#pragma once
// A scale on a pseudo-terminal behind the tile host's port 1, as the weighing tiles read it.
#include <string>
#include <utility>

#include "support/pty_pair.h"
#include "tile_site.h"

namespace hdtest {

// A scale on a pty pair behind the host's port 1, answering each request with `reading`.
struct PtyScale {
    hdtest::PtyPair pty;
    std::string reading;
    hdtest::PtyResponder peer{pty, "W\r", "", [this] { pty.writeFar(reading + "\r\n"); }};
    PtyScale(Site& s, std::string first) : reading(std::move(first)) {
        device::PortMap map;
        map.set(1, {pty.nearPath(), {}});
        s.host->scalePort.setPortMap(map);
        s.desk->dec.qty = 3;
        s.flag("0", 174, "1", 2);
        s.flag("0", 172, "1");  // the scale module on and in use
        s.flag("0", 173, "0");
    }
    // The weighed goods W1 at 200 with its tare (the goods tile's `wgw` the same).
    static void weighedGoods(Site& s, double gw, int taremk = 0) {
        s.goods("W1", "土雞", 200, {{"gw", gw}});
        s.tileRow("GOODSW",
                  {{"goodno", std::string("W1")}, {"weightmk", 1}, {"taremk", taremk}, {"wgw", gw}});
    }
};

}  // namespace hdtest
