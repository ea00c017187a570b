// The start scene's match controller: its object, the board container, the win effects,
// the music and the templates of the board, wired into the controller.
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "match/game_manage.h"
#include "scenes/board_templates.h"
#include "scenes/scene_parts.h"
#include "scenes/sound/game_sounds.h"

namespace mf {

namespace {

constexpr const char* kCameraName = "Main Camera";

// The camera made by the scene's first part, by name.
eng::Object* findCamera(eng::Scene& scene) {
    if (eng::Object* cam = scene.findRoot(kCameraName)) return cam;
    for (auto& root : scene.roots())
        if (eng::Object* cam = root->findDeep(kCameraName)) return cam;
    return nullptr;
}

// A win effect waits inactive outside the board container: every match reuses it.
eng::ParticleEffect* makeWinEffect(const eng::Template& tmpl, const char* name) {
    eng::Object* obj = tmpl.instantiate(nullptr);
    obj->setName(name);
    obj->setActive(false);
    return obj->findInTree<eng::ParticleEffect>(true);
}

// The music is synthesised once per run; every start scene shares the clip.
eng::ClipPtr musicClip() {
    static eng::ClipPtr clip = makeGameClip(kMusicClip);
    return clip;
}

void buildMatchController(eng::Scene& scene) {
    // The board container and the camera's parent stay at the world origin, so the
    // board's local positions are world positions.
    eng::Object* models = eng::Object::create("models");
    eng::Object* dragonModels = eng::Object::create("DragonModels");
    dragonModels->setActive(false);

    eng::Object* obj = eng::Object::create("gameManage");
    auto* music = obj->add<eng::AudioSource>();
    music->clip = musicClip();
    music->loop = true;
    music->playOnCreate = false;

    auto* gm = obj->add<gameManage>();
    gm->Ball = &ballTemplate();
    gm->FreeBall = &freeBallTemplate();
    gm->Boom = &boomTemplate();
    gm->Trough = &troughTemplate();
    gm->comPar = &mergeEffectTemplate();
    gm->boomPar = &bombBlastTemplate();
    gm->DragonModels.reset(dragonModels);
    gm->winRffect1.reset(makeWinEffect(winEffect1Template(), "winRffect1"));
    gm->winRffect2.reset(makeWinEffect(winEffect2Template(), "winRffect2"));
    gm->bgmAudio.reset(music);
    gm->models.reset(models);
    if (eng::Object* cam = findCamera(scene)) {
        gm->cameraTrans.reset(cam);
        gm->m_camera.reset(cam->get<eng::Camera>());
    } else {
        eng::logLine("startScene: no \"Main Camera\" for the match controller");
    }
    gm->dViewY = 0;
}

const RegisterScenePart kPart(StartScenePart::controller, buildMatchController);

}  // namespace

}  // namespace mf
