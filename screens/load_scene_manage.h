// The loading screen: loads the saved record, starts the ad facade and brings in the
// start scene behind a bar that follows the load and then runs on to full.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/ui_image.h"

namespace mf {

class loadSceneManage : public eng::Component {
public:
    static inline eng::Ref<loadSceneManage> instance;

    // A load held back from activation stops at this progress once the scene is ready.
    static constexpr float kLoadedProgress = 0.9f;
    static constexpr int kFrameRate = 60;

    eng::Ref<eng::UiImage> bar;  // filled image, set by the scene
    float barNum = 0;            // how far the bar may fill: follows the load
    eng::AsyncOperationPtr async;
    bool isLoadFinish = false;
    float loadSpeed = 0.01f;  // fill per frame

    const char* typeName() const override { return "loadSceneManage"; }

protected:
    void onCreate() override;
    void start() override;
    void update() override;

private:
    void LoadScene();
};

}  // namespace mf
