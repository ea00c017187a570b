// The number ball: its layer and face, the drop, and the merge handshake with another
// number ball of the same layer that it touches. The survivor grows one layer, spins and
// reports to the match controller; a ball that reaches the mission layer makes the win move.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "balls/board_piece.h"
#include "data/level_table.h"
#include "engine/math.h"
#include "engine/mesh_renderer.h"
#include "engine/ref.h"

namespace eng {
class AudioSource;
class TrailRenderer;
}  // namespace eng

namespace mf {

class ballControl : public boardPiece {
public:
    ballControl();
    const char* typeName() const override { return "ballControl"; }

    // --- set by the ball template ------------------------------------------------------
    eng::AudioSource* audioSource = nullptr;
    eng::MeshRenderer* ballMaterial = nullptr;       // the normal face
    eng::MeshRenderer* ballMaterial_2048 = nullptr;  // the second face ("2048" layers, skin 0)
    std::vector<eng::Material> material0, material1, material2;  // faces per skin
    // Paints face `material` of `skin` for an entry whose texture is still null, so a face
    // costs memory only once a ball wears it.
    std::function<eng::SpritePtr(int skin, int material)> paintFace;
    // Paints the number laid upright over that face (null: the face alone).
    std::function<eng::SpritePtr(int skin, int material)> paintLabel;
    eng::TrailRenderer* trail = nullptr;

    // --- state ---------------------------------------------------------------------------
    std::vector<std::vector<eng::Material>> materials;  // material0..2, filled once
    bool canVibrate = false;                            // one contact vibration per drop
    int rotateTime = 0;                                 // frames of merge spin left
    eng::Vec3 rotateVec;                                // degrees per frame about the world axes
    std::array<float, kNumberBallSizeCount> ballSize = kNumberBallSize;
    std::array<eng::Color, 11> colors = kBallColors;

    // --- operations ------------------------------------------------------------------------
    // A negative skinType means the skin in use.
    void initBall(int layer, float size, int skinType);
    void setLayer(int layer);
    void changeSKin();
    void dropNowBall(bool isGame) override;
    // This ball becomes the merged ball; r is the direction its partner came from (radians).
    void compositeBall(float r);
    void setSize(float size, float r);
    void setSizeFinish();
    void playcomPar();
    void moveToMid();
    void moveToTargetBall();
    void turnGray();
    void jump_jump();
    void showTrail();
    void hideTrail();

    // --- engine hooks ----------------------------------------------------------------------
    void onCreate() override;
    void update() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactStay(const eng::Contact& c) override;

private:
    void fillMaterials();
    void applyFace(int layer, int skin);
    // Steps 1, 2 and 4 of both contact handlers; the vibration only on a new contact.
    void onBallContact(const eng::Contact& c, bool begins);
    void moveToBro(ballControl* broBall);
};

}  // namespace mf
