// The share screen: captures a band across the middle of the screen as it opens, shows
// it as a preview and offers share and close. Closing it brings back the win screen.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui_raw_image.h"

namespace mf {

// The band captured from a screen of w × h pixels, y up from the bottom edge.
struct shareBand {
    float bottom = 0;  // ⌊h / 2⌋ − w × 280 / 750
    float width = 0;
    float height = 0;                         // w × 560 / 750
    int textureWidth = 0, textureHeight = 0;  // the fractions dropped
};

class shareLp : public eng::Component {
public:
    static inline eng::Ref<shareLp> instance;

    // Set by the scene. Everything the screen shows lies under viewM, which stays
    // inactive until the capture is ready, so the capture sees the game, not this screen.
    eng::Ref<eng::UiRawImage> preView;
    eng::Ref<eng::Object> viewM;

    void onShareClick();
    void onCloseClick();
    void onShareSuccessCallback();
    void closeMyself();
    // Asks for the frame being drawn and shows its band once it is there.
    void CaptureScreenshot();

    static shareBand bandFor(int screenWidth, int screenHeight);
    // The band of a drawn frame as an opaque picture (rows top to bottom).
    static eng::Image cutBand(const eng::Image& frame, const shareBand& band);

    const char* typeName() const override { return "shareLp"; }

protected:
    void onCreate() override;
    void start() override;

private:
    void showCapture(const eng::Image& frame);
};

}  // namespace mf
