#pragma once
// How long the program waits for a peer on the network to answer (a connection made, a reply or a
// page begun): one limit for the calls it makes and the pages it shows, after which the wait ends
// and the address is said not to have answered.
namespace hd::net {

inline constexpr int kAnswerWaitMs = 15000;

}  // namespace hd::net
