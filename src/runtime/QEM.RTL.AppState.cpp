/*
 * Keeps the teardown flag in one atomic, stored with release and loaded with acquire ordering.
 */
#include "QEM.RTL.AppState.h"

#include <atomic>

namespace {
std::atomic<bool> GApplicationDestroying{false};
}

bool ApplicationIsDestroying() { return GApplicationDestroying.load(std::memory_order_acquire); }

void SetApplicationDestroying(bool AValue) { GApplicationDestroying.store(AValue, std::memory_order_release); }
