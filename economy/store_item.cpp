/*
 * Shows one skin of the store with its lock and its chosen mark. A click only passes the item id
 * to the store, which decides and calls back to move the mark or recheck the lock. The skin id,
 * not the item id, selects the picture, the name and the ownership slot.
 */
#include "economy/store_item.h"

#include "data/common_data.h"
#include "economy/store_manage.h"
#include "platform/mini_manage.h"

namespace mf {
namespace {

// No record, or an id outside the slots, answers 0, so the skin shows as locked: with 20 slots, id
// 20 does.
int ownership(int skinId) {
    if (!commonData::loaded()) return 0;
    const std::vector<int>& owned = commonData::loaded()->skinData;
    if (skinId < 0 || size_t(skinId) >= owned.size()) return 0;
    return owned[size_t(skinId)];
}

void setShown(const eng::Ref<eng::Object>& obj, bool on) {
    if (eng::Object* o = obj.get()) o->setActive(on);
}

}  // namespace

void skinItemManage::initItem(int skinId, int itemId) {
    m_skinId = skinId;
    m_itemId = itemId;
    if (eng::UiImage* icon = skinIcon.get();
        icon && skinId >= 0 && size_t(skinId) < skinSprites.size())
        icon->sprite = skinSprites[size_t(skinId)];
    // Entry 1 of a name pair is used for English, entry 0 otherwise.
    if (eng::UiText* name = skinName.get();
        name && skinId >= 0 && size_t(skinId) < skinNames.size())
        name->text = skinNames[size_t(skinId)][miniManage::IsEnglish() ? 1 : 0];
    checkLocked();
}

void skinItemManage::checkLocked() {
    setShown(lockIcon, ownership(m_skinId) == 0);
}

void skinItemManage::onItemClick() {
    if (storeManage* store = storeManage::instance.get()) store->onItemChoose(m_itemId);
}

void skinItemManage::onChooseed() {
    setShown(chooseIcon, true);
}

void skinItemManage::offChooseed() {
    setShown(chooseIcon, false);
}

// Read back from the icon's own flag, so a missing icon counts as not locked.
bool skinItemManage::locked() const {
    eng::Object* o = lockIcon.get();
    return o && o->activeSelf();
}

bool skinItemManage::chosen() const {
    eng::Object* o = chooseIcon.get();
    return o && o->activeSelf();
}

}  // namespace mf
