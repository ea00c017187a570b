#include "data/gold.h"

#include <algorithm>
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
    // Past the bound the reader holds it to, the next start would read it as damage.
    gold = addWithin(gold, num, 0, kMaxAmount);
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
