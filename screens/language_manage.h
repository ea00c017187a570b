// Shows the English or the Chinese picture of an image, by the device language, once.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace mf {

class LanguageManage : public eng::Component {
public:
    eng::Ref<eng::UiImage> image;
    std::vector<eng::SpritePtr> sprites;  // index 0 Chinese, index 1 English
    // Paints the picture of a language index when it is first shown, in place of filling
    // `sprites` up front, so only the device language's picture is held.
    std::function<eng::SpritePtr(int index)> paint;

    // Index 1 when the device reports English, else 0: the rule every screen follows.
    static int languageIndex();

    const char* typeName() const override { return "LanguageManage"; }

protected:
    void start() override;
};

// The same for a text: `words[0]` Chinese, `words[1]` English, chosen when it first shows.
class LanguageWords : public eng::Component {
public:
    eng::Ref<eng::UiText> text;
    std::array<std::string, 2> words;

    const char* typeName() const override { return "LanguageWords"; }

protected:
    void start() override;
};

}  // namespace mf
