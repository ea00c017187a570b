/*
 * Reads and changes goldNum in the saved record and, after each change made here, calls the one
 * registered listener, so a display that rereads the balance finds the new amount.
 */
#include "data/gold.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/common_data.h"
#include "engine/log.h"

namespace mf {
namespace {

// Built on first use, so it is ready whatever the order of static initialisation.
std::function<void()>& listener() {
    static std::function<void()> f;
    return f;
}

void told() {
    if (listener()) listener()();
}

}  // namespace

int goldBalance() {
    return commonData::record().goldNum;
}

bool enoughGold(int price) {
    return goldBalance() >= price;
}

// A negative num stops at zero: 100 gold and -250 leave 0.
void addGold(int num) {
    commonData::change([num](gameData& r) {
        // Past the bound the reader holds it to, the next start would read it as damage.
        r.goldNum = addWithin(r.goldNum, num, 0, kMaxAmount);
    });
    told();
}

bool spendGold(int price) {
    const int gold = commonData::record().goldNum;
    if (price > gold) {
        eng::logLine("costGold: " + std::to_string(price) + " is more than the " +
                     std::to_string(gold) + " gold held; nothing spent");
        return false;
    }
    // The check above keeps the result at zero or more.
    commonData::change([price](gameData& r) { r.goldNum -= price; });
    told();
    return true;
}

void setGoldListener(std::function<void()> onChange) {
    listener() = std::move(onChange);
}

}  // namespace mf
