/*
 * Turns layers, stage numbers and size indices into what a ball shows, through fixed tables and
 * small integer formulas. Scale and colour lookups clamp their index, while a label or face for a
 * negative layer comes back empty.
 */
#include "data/level_table.h"

#include <algorithm>

namespace mf {

// clang-format off
const std::array<const char*, kLayerCount> kMissionBall{
    "2",  "4",   "8",   "16",  "32",  "64",   "128",  "256",  "512",  "1024",  "2048",
          "4k",  "8k",  "16k", "32k", "64k",  "128k", "256k", "512k", "1024k", "2048k",
          "4M",  "8M",  "16M", "32M", "64M",  "128M", "256M", "512M", "1024M", "2048M"};
// clang-format on

namespace {

constexpr std::array<float, kNumberBallSizeCount> makeNumberBallSize() {
    std::array<float, kNumberBallSizeCount> s{};
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = kControllerBallSize[std::min(i, kControllerBallSize.size() - 1)];
    return s;
}

constexpr eng::Color byteColor(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 0.2f};
}

template <size_t N>
float clampedAt(const std::array<float, N>& table, int i) {
    return table[size_t(std::clamp(i, 0, int(N) - 1))];
}

}  // namespace

const std::array<float, kNumberBallSizeCount> kNumberBallSize = makeNumberBallSize();

const std::array<eng::Color, 11> kBallColors{
    byteColor(170, 31, 55),  byteColor(186, 120, 28), byteColor(114, 154, 15),
    byteColor(14, 107, 186), byteColor(37, 63, 162),  byteColor(143, 44, 137),
    byteColor(94, 21, 186),  byteColor(189, 57, 37),  byteColor(17, 83, 110),
    byteColor(157, 84, 64),  byteColor(255, 255, 255)};

std::string layerLabel(int layer) {
    if (layer < 0 || layer > maxLayer) return "";
    return kMissionBall[size_t(layer)];
}

float controllerBallScale(int sizeIndex) {
    return clampedAt(kControllerBallSize, sizeIndex);
}
float numberBallScale(int sizeIndex) {
    return clampedAt(kNumberBallSize, sizeIndex);
}

// Stages up to 3 start at layer 0. The cap of 22 leaves room for the mission layer, which is 8
// above the base from stage 3 on: stage 10 gives 7 and 15, stage 25 and later 22 and 30.
int baseLayerOf(int level) {
    return std::min(maxLayer - 8, std::max(0, level - 3));
}
int missionLayerOf(int level) {
    return std::min(maxLayer, level + 5);
}

// With base layer 5, layer 5 gets index 2 and layer 13 gets 10, the last controller size.
int sizeIndexOf(int layer, int baseLayer) {
    return baseLayer > 2 ? layer - baseLayer + 2 : layer;
}

int colorIndexOf(int layer) {
    return ((layer - 1) % 10) + 1;
}

eng::Color ballColor(int colorIndex) {
    return kBallColors[size_t(std::clamp(colorIndex, 0, int(kBallColors.size()) - 1))];
}

// Materials repeat when there are fewer than layers: layer 12 of 10 materials takes number 2. The
// early return also keeps the modulo from dividing by zero.
ballFace faceOf(int layer, int skin, int materialCount) {
    if (materialCount <= 0 || layer < 0) return {};
    int material = layer % materialCount;
    // Layers 10, 20 and 30 match; layer 0 also divides by 10, so it is excluded first.
    if (skin == 0 && layer >= 1 && layer % 10 == 0)
        return {ballFaceRenderer::ballMaterial_2048, material};
    return {ballFaceRenderer::ballMaterial, material};
}

}  // namespace mf
