/*
 * Adds to or spends the gold in the saved record, writing it in place. Both paths end in the same
 * step, which saves the record first and then calls the single listener, if one is set.
 */
#include "data/gold.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "data/common_data.h"
#include "engine/log.h"

namespace mf {
namespace {

std::function<void()>& listener() {
    static std::function<void()> f;
    return f;
}

void changed() {
    commonData::saveData();
    if (listener()) listener()();
}

}  // namespace

int goldBalance() {
    return commonData::record().goldNum;
}

bool enoughGold(int price) {
    return goldBalance() >= price;
}

void addGold(int num) {
    int& gold = commonData::record().goldNum;
    // The sum is taken in 64 bits, so INT_MAX + 1 clamps back to INT_MAX and a negative `num`
    // stops at 0.
    gold = int(std::clamp<int64_t>(int64_t(gold) + num, 0, INT_MAX));  // never wraps
    changed();
}

bool spendGold(int price) {
    int& gold = commonData::record().goldNum;
    if (price > gold) {
        eng::logLine("costGold: " + std::to_string(price) + " is more than the " +
                     std::to_string(gold) + " gold held; nothing spent");
        return false;
    }
    gold -= price;
    changed();
    return true;
}

void setGoldListener(std::function<void()> onChange) {
    listener() = std::move(onChange);
}

}  // namespace mf
