// The match controller: owns the board of a match (the pieces, the current ball, the
// troughs, the mission display), the match model (score, phase, stage: matchModel), the
// combo counters, the camera and the music, and carries out on the board what the
// model's operations decide. One instance lives in the start scene for the whole run;
// the pieces reach it as their pieceMatch.
//
// The operations are split over several files by concern: game_manage.cpp (start-up,
// match start, per-frame step, camera fit, board clearing), current_ball.cpp,
// merge_bookkeeping.cpp, stage_progression.cpp and board_save.cpp.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "balls/board_piece.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "match/match_model.h"
#include "match/piece_match.h"

namespace eng {
class AudioSource;
class Camera;
class Object;
class ParticleEffect;
struct Template;
}  // namespace eng

namespace mf {

class troughControl;

class gameManage : public eng::Component, public pieceMatch {
public:
    static inline eng::Ref<gameManage> instance;

    gameManage();
    const char* typeName() const override { return "gameManage"; }

    // --- references the scene sets ---------------------------------------------------
    const eng::Template* Ball = nullptr;      // number ball
    const eng::Template* FreeBall = nullptr;  // colour ball
    const eng::Template* Boom = nullptr;      // bomb
    // Holds one dragon-ball template object per layer, named by the layer in decimal.
    eng::Ref<eng::Object> DragonModels;
    const eng::Template* Trough = nullptr;
    eng::Ref<eng::Object> dragonTrough;      // the one dragon-mode trough
    const eng::Template* comPar = nullptr;   // merge effect, also the bomb's blast
    const eng::Template* boomPar = nullptr;  // the blast's fire and smoke, over comPar
    eng::Ref<eng::ParticleEffect> winRffect1;
    eng::Ref<eng::ParticleEffect> winRffect2;
    eng::Ref<eng::AudioSource> bgmAudio;
    eng::Ref<eng::Object> models;       // container of every board object
    eng::Ref<eng::Object> cameraTrans;  // the game camera's object
    eng::Ref<eng::Camera> m_camera;
    float dViewY = 0;  // extra vertical space per trough

    // --- state ------------------------------------------------------------------------
    // The match as the rules see it (stage, layers, scores, phase, mode, readyWin): read
    // here, changed only through the model's operations.
    const matchModel& match() const override { return match_; }
    matchModel& match() { return match_; }
    eng::Ref<eng::Object> nowTrough;
    eng::Ref<eng::Object> nextTrough;
    // Every dropped piece still on the board, in order of entry.
    std::vector<eng::Ref<eng::Object>> BallList;
    eng::Ref<eng::Object> nowBall;
    eng::Ref<eng::Object> targetBall;  // display copy of the mission ball
    eng::Ref<eng::Object> winBall;     // kept from the win until the stage change
    int doubleHitNum = 0;
    int doubleHitTime = 0;  // combo window, frames
    std::array<std::string, 31> missionBall;
    std::array<float, 11> ballSize{};
    int vibrateCdTime = 0;  // frames before another contact vibration
    float troughLength = 11.95f;
    float cameraView = 0;
    float lastwidth = 0, lastheight = 0;
    float bases = 0;

    // --- match start, frame, camera, board --------------------------------------------
    void startGame(const std::string& m_modelName);
    void initScene();
    void turnOnMusic();
    void turnOffMusic();
    void clearModels();
    void showModels();
    void chengeBallSkin();

    // --- current ball and mission ball ------------------------------------------------
    void createNowBall();
    void setNowBall(int ballType);
    void showAimLine(int layer);
    eng::Vec3 getNowBallPos();
    void moveNowBall(float posx);
    void dropNowBall();
    void changeFreeBall();
    void changeBoom();
    void settargetBall(int ballType);
    void checktargetBall();
    std::string getMissionBall();

    // --- merges, score, win check -----------------------------------------------------
    void destoryBall(eng::Object* ball) override;
    void compositeBall(int ballLayer) override;
    void playcomPar(eng::Vec3 pos, int layer, float size, eng::Color color) override;
    bool checkWin(int ballLayer) override;
    eng::Vec3 getMidBallPos() override;
    eng::Vec3 getTargetBallPos() override;
    void vibrate() override;

    // --- stage progression ------------------------------------------------------------
    void cameraWinAct(eng::Object* winball, eng::Vec3 pos) override;
    void gameWin(eng::Object* winball);
    void gameOver(bool iswin);
    void playwinEffect1(eng::Vec3 pos);
    void playwinEffect2(eng::Vec3 pos) override;
    void winToRePlay();
    void openDoor() override;
    void goNextLayer();
    void closeTop();
    void clearOutBall();
    void gameFail();
    void revive();
    void reStart();
    void pauseBack();
    void backMenu();

    // --- board save -------------------------------------------------------------------
    void saveGameMsg();
    void loadBall();

    // --- fail check, bomb, dragon mode ------------------------------------------------
    bool checkFail();
    void playBoom(eng::Vec3 pos) override;
    void initDragonScene();
    void comDragon(int layer, eng::Vec3 pos) override;

    // --- helpers for callers and the dump ---------------------------------------------
    // The kind of piece `obj` is, by the behaviour it carries.
    static pieceKind kindOf(const eng::Object* obj);
    // Scale of a number ball of `layer` on the running stage.
    float ballScaleOf(int layer) const;
    // The current trough's behaviour, or null.
    troughControl* nowTroughControl() const;

protected:
    void onCreate() override;
    void start() override;
    void update() override;
    void beforeDraw() override;

private:
    void reSetScene();
    void MainCameraAdjust();
    // Posts "normal" / page / "0", the controller's analytics form.
    void postPlayEvent(const std::string& page);
    void reportLevel(const std::string& levelType);
    // A tool ball replaces the current ball (the colour ball or the bomb).
    void changeToolBall(const eng::Template* tool);
    // Keyboard play on the desktop: left/right move, space drops, escape pauses.
    void readKeys();
    // Whether `piece` is the ball a started win waits for (growing into the mission layer or
    // on its way to the win spot), and play going on when such a ball is lost.
    bool carriesPendingWin(const eng::Object* piece) const;
    void resumeAfterLostWin();
    // Removes every dead handle from the board list (pieces destroyed from outside).
    void pruneBallList();
    // Destroys every piece of the board list in list order and empties it.
    void destroyBoardPieces();
    // The carry-over rule shared by the stage change and the restore. Returns the layer
    // to keep, or -1 to drop the piece; `pairCount` carries the b - 1 pairing.
    int carryLayer(int layer, int& pairCount) const;

    // The winning piece has reached the win spot: the zoom carries the win on from there,
    // with or without it. Cleared when the next win begins.
    bool winCarried_ = false;
    matchModel match_;
};

}  // namespace mf
