/*
 * Puts a process-wide map, guarded by one mutex, in front of the connection's TableUse locks: the
 * map is asked first, the lock only when the map has no entry. A claim enters the map after its
 * lock is granted and leaves it before the lock is released. The mutex is never held across a
 * TableUse call.
 */
#include "platform/db/claims.h"

#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/db/database.h"

namespace hd::db {

namespace {

std::mutex g_mutex;
std::map<std::string, const Database*> g_claims;  // this program's claims and the connection of each

}  // namespace

const Database* claimedHere(const std::string& name) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_claims.find(name);
    return it == g_claims.end() ? nullptr : it->second;
}

bool claimHeld(Database& d, const std::string& name) {
    if (claimedHere(name)) return true;
    TableUse& use = d.uses();
    // Must come before the probe below, whose release would give up a lock this connection already
    // holds without a map entry.
    if (use.heldExclusive(name)) return true;
    if (use.acquireExclusive(name)) return true;  // refused: another program holds it
    use.releaseExclusive(name);
    return false;
}

std::optional<Holder> takeClaim(Database& d, const std::string& name) {
    if (const Database* by = claimedHere(name)) {
        if (by == &d) return std::nullopt;
        return Holder{static_cast<int>(::getpid()), "this program"};
    }
    TableUse& use = d.uses();
    if (!use.heldExclusive(name))
        if (std::optional<Holder> h = use.acquireExclusive(name)) return h;
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_claims[name] = &d;
    return std::nullopt;
}

void dropClaim(Database& d, const std::string& name) {
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = g_claims.find(name);
        // The owner check keeps one connection from erasing another's entry of the same name.
        if (it != g_claims.end() && it->second == &d) g_claims.erase(it);
    }
    d.uses().releaseExclusive(name);  // nothing when this connection does not hold it
}

// Clears map entries only; no TableUse lock is released here.
void forgetClaims(const Database* d) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    for (auto it = g_claims.begin(); it != g_claims.end();)
        it = it->second == d ? g_claims.erase(it) : std::next(it);
}

}  // namespace hd::db
