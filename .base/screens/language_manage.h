// Shows the English or the Chinese picture of an image, by the device language, once.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/ui_image.h"

namespace mf {

class LanguageManage : public eng::Component {
public:
    eng::Ref<eng::UiImage> image;
    std::vector<eng::SpritePtr> sprites;  // index 0 Chinese, index 1 English

    // Index 1 when the device reports English, else 0: the rule every screen follows.
    static int languageIndex();

    const char* typeName() const override { return "LanguageManage"; }

protected:
    void start() override;
};

}  // namespace mf
