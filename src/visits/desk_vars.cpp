/*
 * Packs the cashier's variables into a QVariantMap for the trip to a visit window and unpacks the
 * answer. The keys written in toVariant must match those read in deskVars, since a key that is not
 * found silently keeps the starting value.
 */
#include "visits/desk_vars.h"
#include "platform/text/qtext.h"

#include <QVariantList>
#include <QVariantMap>

namespace hd::visits {


QVariant toVariant(const DeskVars& v) {
    QVariantMap billed;
    for (const auto& [midkey, keys] : v.billed) {
        QVariantList list;
        for (long long k : keys) list << QVariant::fromValue<qlonglong>(k);
        billed.insert(q(midkey), list);
    }
    QVariantMap m;
    m["lcFrontmk"] = q(v.lcFrontmk);
    m["lOvermark"] = v.lOvermark;
    m["lcNowctm"] = q(v.lcNowctm);
    m["billed"] = billed;
    m["clock"] = QVariant::fromValue(v.clock);
    return m;
}

DeskVars deskVars(const QVariant& v, const DeskVars& start) {
    DeskVars d = start;
    const QVariantMap m = v.toMap();
    if (m.contains("lcFrontmk")) d.lcFrontmk = m.value("lcFrontmk").toString().toStdString();
    if (m.contains("lOvermark")) d.lOvermark = m.value("lOvermark").toBool();
    if (m.contains("lcNowctm")) d.lcNowctm = m.value("lcNowctm").toString().toStdString();
    if (m.contains("billed")) {
        // An answered list replaces the one in `start` instead of being merged with it, so batches
        // whose lines the window removed disappear here too.
        d.billed.clear();
        const QVariantMap billed = m.value("billed").toMap();
        for (auto it = billed.begin(); it != billed.end(); ++it) {
            std::vector<long long>& keys = d.billed[it.key().toStdString()];
            for (const QVariant& k : it.value().toList()) keys.push_back(k.toLongLong());
        }
    }
    // An empty clock is not taken over: calling it would throw, so the one from `start` stays.
    if (m.value("clock").canConvert<Clock>())
        if (Clock c = m.value("clock").value<Clock>()) d.clock = std::move(c);
    return d;
}

}  // namespace hd::visits
