// The state of a match the rules give the controller (stage, layers, score, stage score,
// phase, mode, readyWin) as a plain model: no engine types, changed only through its
// operations, read under the rules' names (which the dump shows). The controller
// (gameManage) holds the one model of the run and carries out what the operations
// decide on the board.
#pragma once

#include <string>

namespace mf {

// Where a stage stands: the dump shows it as `gameState` (0, 1, -1).
enum class matchPhase { play = 0, winning = 1, failing = -1 };
// Which game is played: the dump shows it as `modelName` ("normal", "dragon").
enum class matchMode { normal, dragon };

class matchModel {
public:
    // Drops that raise the player level by one.
    static constexpr int kDropsPerLevel = 25;

    // --- reads, under the rules' names -----------------------------------------------------
    matchPhase phase() const { return phase_; }
    int gameState() const { return int(phase_); }
    matchMode mode() const { return mode_; }
    bool dragonMode() const { return mode_ == matchMode::dragon; }
    std::string modelName() const { return mode_ == matchMode::dragon ? "dragon" : "normal"; }
    int troughLayer() const { return troughLayer_; }  // the stage: troughs passed
    int baseLayer() const { return baseLayer_; }
    int maxLayer() const { return maxLayer_; }
    int targetBallLayer() const { return targetBallLayer_; }
    int score() const { return score_; }
    int levelScore() const { return levelScore_; }  // the stage score
    int maxDragon() const { return maxDragon_; }
    bool readyWin() const { return readyWin_; }
    bool inPlay() const { return phase_ == matchPhase::play; }

    // --- the level-up count ----------------------------------------------------------------
    // Whether a drop count (the record's `dropBallNums`) has reached the next player level.
    static bool levelUpDue(int dropBallNums) { return dropBallNums >= kDropsPerLevel; }
    // Counts a drop in the record; true when it raises the player level.
    static bool drop();
    // Raises the player level in the record and starts the count again.
    static void raisePlayerLevel();

    // --- operations ------------------------------------------------------------------------
    // The smallest ball layer of the run's stages, from the saved stage level.
    void setBase(int savedLevel);
    void enter(matchMode mode);
    void firstStage();
    // A new stage: its mission from the saved stage level, in play.
    void newStage(int savedLevel);
    // A dragon round: in play, the winning dragon layer its mission, nothing scored.
    void dragonRound(int winLayer);
    // Back in play: a lost win, a revive, a replay.
    void backInPlay();
    // The board was emptied.
    void clearBoard();
    // A merge made `layer`: scored on the match and the stage. True when it is the
    // mission layer, after which the stage waits for its win (readyWin).
    bool merge(int layer);
    // A dragon of `layer` came.
    void dragonMerge(int layer);
    // The mission ball is made: true, and the win begins, when in play.
    bool win(int layer);
    // The win began without a merge (a restored or carried mission ball).
    void win();
    // The dead line: true, and the stage fails, when in play and not waiting for a win.
    bool fail();
    void revive();
    void restart();
    // The match left for the menu: its score is gone.
    void backToMenu();
    // The next stage's trough.
    void nextStage();
    // A stage begins scoring from nothing.
    void newStageScore();
    // Dragon mode's replay after a won round.
    void dragonReplay();
    // Scores of a saved board.
    void restoreScores(int score, int levelScore);

    // The whole state at once, as a test or a tool sets one up.
    struct values {
        matchPhase phase = matchPhase::play;
        matchMode mode = matchMode::normal;
        int troughLayer = 0, baseLayer = 0, maxLayer = 30, targetBallLayer = 2;
        int score = 0, levelScore = 0, maxDragon = 0;
        bool readyWin = false;
    };
    values now() const;
    void restore(const values& v);

private:
    matchPhase phase_ = matchPhase::play;
    matchMode mode_ = matchMode::normal;
    int troughLayer_ = 0;
    int baseLayer_ = 0;
    int maxLayer_ = 30;
    int targetBallLayer_ = 2;
    int score_ = 0;
    int levelScore_ = 0;
    int maxDragon_ = 0;
    bool readyWin_ = false;
};

}  // namespace mf
