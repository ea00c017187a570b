// One item of the skin store's list: the skin's picture and name, a lock while the skin is
// not owned and a mark while the item is the chosen one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace mf {

class skinItemManage : public eng::Component {
public:
    // Set by the item template.
    eng::Ref<eng::UiImage> skinIcon;
    eng::Ref<eng::Object> lockIcon;
    eng::Ref<eng::Object> chooseIcon;
    std::vector<eng::SpritePtr> skinSprites;  // picture of each skin, by skin id
    eng::Ref<eng::UiText> skinName;
    // Name of each skin by skin id: index 0 Chinese, index 1 English.
    std::vector<std::array<std::string, 2>> skinNames;

    int m_skinId = 0;
    int m_itemId = 0;

    void initItem(int skinId, int itemId);
    // Shows the lock exactly while the saved record does not own this item's skin.
    void checkLocked();
    void onItemClick();
    void onChooseed();
    void offChooseed();

    bool locked() const;
    bool chosen() const;

    const char* typeName() const override { return "skinItemManage"; }
};

}  // namespace mf
