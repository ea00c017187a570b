// What the game derives from a ball layer: label, size on the board, colour and face.
// Layers run 0..maxLayer; layer L stands for 2^(L+1), shown as "2" .. "2048M".
#pragma once

#include <array>
#include <string>

#include "engine/math.h"

namespace mf {

inline constexpr int maxLayer = 30;
inline constexpr int kLayerCount = maxLayer + 1;

// Labels by layer: 0..10 "2".."2048", then "4k".."2048k", then "4M".."2048M".
extern const std::array<const char*, kLayerCount> kMissionBall;
// The label of `layer`; empty outside 0..maxLayer.
std::string layerLabel(int layer);

// Scales by size index: the controller's 11 and the number ball's 40 (3.68 from 10 on).
inline constexpr std::array<float, 11> kControllerBallSize{1.42f, 1.56f, 1.72f, 1.9f,  2.08f, 2.28f,
                                                           2.5f,  2.76f, 3.04f, 3.34f, 3.68f};
inline constexpr int kNumberBallSizeCount = 40;
extern const std::array<float, kNumberBallSizeCount> kNumberBallSize;
// Scale at `sizeIndex`, clamped to the table so a ball outside it takes the nearest end.
float controllerBallScale(int sizeIndex);
float numberBallScale(int sizeIndex);

// The lowest layer of stage `level` and the layer whose ball wins it.
int baseLayerOf(int level);
int missionLayerOf(int level);
// Sizes are relative to the stage once its base layer is above 2.
int sizeIndexOf(int layer, int baseLayer);

// Trail and merge colours by colour index (alpha 0.2 throughout).
extern const std::array<eng::Color, 11> kBallColors;
// ((L - 1) mod 10) + 1 with the remainder truncated: layer 0 gets 0, then 1..10 repeat.
int colorIndexOf(int layer);
// The colour at `colorIndex`, clamped to 0..10.
eng::Color ballColor(int colorIndex);

// The two face renderers of a number ball.
enum class ballFaceRenderer { ballMaterial, ballMaterial_2048 };
struct ballFace {
    ballFaceRenderer renderer = ballFaceRenderer::ballMaterial;
    int material = -1;  // index into the skin's material array; -1: none fits
    bool operator==(const ballFace&) const = default;
};
// Which renderer shows layer `layer` under skin `skin` and with which of the skin's
// `materialCount` materials: the "2048" layers of skin 0 wear the second face.
ballFace faceOf(int layer, int skin, int materialCount);

}  // namespace mf
