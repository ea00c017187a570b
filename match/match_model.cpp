/*
 * Holds the match state and decides which changes are allowed, while the controller acts on the
 * returned booleans. A merge of the mission layer sets readyWin, win(layer) then moves the phase
 * from play to winning, and fail is refused from readyWin onwards until backInPlay, newStage or
 * restart clears it. The drop count and player level live in the saved record instead, so
 * resetting the match leaves them alone.
 */
#include "match/match_model.h"

#include <algorithm>

#include "data/common_data.h"

namespace mf {

// Does not start the count again: the drop from 24 to 25 returns true, and the count stays there
// until raisePlayerLevel.
bool matchModel::drop() {
    commonData::change(
        [](gameData& d) { d.dropBallNums = addWithin(d.dropBallNums, 1, 0, kMaxCount); });
    return levelUpDue(commonData::record().dropBallNums);
}

void matchModel::raisePlayerLevel() {
    commonData::change([](gameData& r) {
        r.dropBallNums = 0;
        r.playerLevel = addWithin(r.playerLevel, 1, 1, kMaxCount);
    });
}

// With maxLayer_ 30, saved level 1 gives 0, level 10 gives 7, and level 25 or more stays at 22.
void matchModel::setBase(int savedLevel) {
    baseLayer_ = std::min(maxLayer_ - 8, std::max(0, savedLevel - 3));
}

void matchModel::enter(matchMode mode) {
    mode_ = mode;
}

void matchModel::firstStage() {
    troughLayer_ = 0;
}

// Level 10 gives target 15, eight above the base setBase finds for it; both stop rising at level
// 25, with 30 and 22.
void matchModel::newStage(int savedLevel) {
    targetBallLayer_ = std::min(maxLayer_, savedLevel + 5);
    phase_ = matchPhase::play;
    readyWin_ = false;
}

// Leaves phase and readyWin as they are, which is why initDragonScene calls backInPlay first.
void matchModel::dragonRound(int winLayer) {
    targetBallLayer_ = winLayer;
    score_ = 0;
    levelScore_ = 0;
    maxDragon_ = 0;
}

void matchModel::backInPlay() {
    phase_ = matchPhase::play;
    readyWin_ = false;
}

void matchModel::clearBoard() {
    maxDragon_ = 0;
}

bool matchModel::merge(int layer) {
    // Saved as nowScore and levelScore: inside the bound the saved record keeps.
    score_ = addWithin(score_, layer, 0, kMaxAmount);
    levelScore_ = addWithin(levelScore_, layer, 0, kMaxAmount);
    if (layer != targetBallLayer_) return false;
    // Input stops and the dead line can no longer fail the stage while the new ball grows
    // into the win.
    readyWin_ = true;
    return true;
}

void matchModel::dragonMerge(int layer) {
    maxDragon_ = std::max(maxDragon_, layer);
}

// The phase check lets only the first grown mission ball start the win; a second gets false.
bool matchModel::win(int layer) {
    if (layer != targetBallLayer_ || phase_ != matchPhase::play) return false;
    phase_ = matchPhase::winning;
    return true;
}

void matchModel::win() {
    phase_ = matchPhase::winning;
}

// A second call returns false as well, since the phase is already failing.
bool matchModel::fail() {
    if (phase_ != matchPhase::play || readyWin_) return false;
    phase_ = matchPhase::failing;
    return true;
}

void matchModel::revive() {
    maxDragon_ = 0;
}

void matchModel::restart() {
    phase_ = matchPhase::play;
    readyWin_ = false;
    score_ = 0;
    levelScore_ = 0;
    maxDragon_ = 0;
}

void matchModel::backToMenu() {
    score_ = 0;
}

void matchModel::nextStage() {
    troughLayer_ += 1;
}

void matchModel::newStageScore() {
    levelScore_ = 0;
}

void matchModel::dragonReplay() {
    score_ = 0;
    maxDragon_ = 0;
}

void matchModel::restoreScores(int score, int levelScore) {
    score_ = score;
    levelScore_ = levelScore;
}

matchModel::values matchModel::now() const {
    values v;
    v.phase = phase_;
    v.mode = mode_;
    v.troughLayer = troughLayer_;
    v.baseLayer = baseLayer_;
    v.maxLayer = maxLayer_;
    v.targetBallLayer = targetBallLayer_;
    v.score = score_;
    v.levelScore = levelScore_;
    v.maxDragon = maxDragon_;
    v.readyWin = readyWin_;
    return v;
}

// Must cover the same fields as now(), or a saved and restored state would lose one.
void matchModel::restore(const values& v) {
    phase_ = v.phase;
    mode_ = v.mode;
    troughLayer_ = v.troughLayer;
    baseLayer_ = v.baseLayer;
    maxLayer_ = v.maxLayer;
    targetBallLayer_ = v.targetBallLayer;
    score_ = v.score;
    levelScore_ = v.levelScore;
    maxDragon_ = v.maxDragon;
    readyWin_ = v.readyWin;
}

}  // namespace mf
