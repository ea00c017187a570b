/*
 * Chooses a picture or a text for the device language once, when the component starts; both
 * components take their index from languageIndex().
 */
#include "screens/language_manage.h"

#include "platform/mini_manage.h"

namespace mf {

int LanguageManage::languageIndex() {
    return miniManage::IsEnglish() ? 1 : 0;
}

void LanguageManage::start() {
    eng::UiImage* target = image.get();
    size_t i = size_t(languageIndex());
    if (paint) {
        // Makes index 1 valid even when the scene left the list empty.
        sprites.resize(2);
        if (!sprites[i]) sprites[i] = paint(int(i));
    }
    // With no picture for this language, the image keeps what it had.
    if (!target || i >= sprites.size() || !sprites[i]) return;
    target->sprite = sprites[i];
    target->setNativeSize();
}

void LanguageWords::start() {
    const std::string& w = words[size_t(LanguageManage::languageIndex())];
    if (eng::UiText* t = text.get()) t->text = w;
}

}  // namespace mf
