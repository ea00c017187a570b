// Gold in the saved record: the one place it is earned or spent. Every change is saved
// (as every change of the record, at the end of its frame); whoever shows the balance
// listens for it.
#pragma once

#include <functional>

namespace mf {

// The gold held now.
int goldBalance();
// Whether the gold held covers `price`: the answer a purchase asks before it pays.
bool enoughGold(int price);
// Adds `num` and saves.
void addGold(int num);
// Spends `price` and saves. A price past the balance would leave a debt: it is logged,
// nothing changes, and the answer is false.
bool spendGold(int price);
// Called after every change of the balance. One listener; setting one replaces the last.
void setGoldListener(std::function<void()> onChange);

}  // namespace mf
