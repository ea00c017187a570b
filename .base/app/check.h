// The --check mode: after every frame, what must always hold in a running match. The
// first broken rule stops the run (exit code 4) with the frame and what was wrong.
//
// Everything is read from the controller's public state and the saved record, frame by
// frame, so the check needs no hook in the game: merges are seen as a board ball rising
// one layer (or, in dragon mode, a new dragon appearing on the board), and the score must
// follow them exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace mf {

class invariantCheck {
public:
    // Figures of a run, written to the log at exit.
    struct Counts {
        int64_t frames = 0;       // frames with a match controller
        int64_t merges = 0;       // merges seen on the board
        int64_t savedBoards = 0;  // saved boards compared with the board list
    };

    // Checks the frame just run. Nothing when every rule holds, else what broke.
    std::optional<std::string> afterFrame();
    // Forgets the previous frame (a new game in the same process).
    void reset();
    const Counts& counts() const { return counts_; }

    // How far a piece may reach past a wall or the floor: Box2D lets touching shapes
    // overlap a little, and a heavy pile presses balls into the walls a bit further.
    static constexpr float kTolerance = 0.08f;
    // How long a match may stand still with nothing the player or the game can do next.
    static constexpr double kStallSeconds = 5.0;

private:
    // A board piece as it was at the end of a frame.
    struct Piece {
        uint64_t id = 0;
        int kind =
            0;  // the saved board's kind code: 0 number ball, 1 colour ball, 2 bomb; 3 dragon
        int layer = 0;    // number balls and dragons
        eng::Vec3 local;  // in the board container
        float speed = 0;
        bool compositing = false;
    };
    struct Frame {
        bool valid = false;
        int gameState = 0;
        int score = 0;
        int levelScore = 0;
        int troughLayer = 0;
        std::string modelName;
        uint64_t nowTrough = 0;
        uint64_t nowBall = 0;
        std::vector<Piece> pieces;  // the board list, in order
    };

    std::optional<std::string> checkNumbers() const;
    std::optional<std::string> checkBoardList(const Frame& now) const;
    std::optional<std::string> checkCurrentBall() const;
    std::optional<std::string> checkTroughs() const;
    std::optional<std::string> checkState(const Frame& now) const;
    // The score and the stage score against the merges seen since the previous frame.
    std::optional<std::string> checkScore(const Frame& now);
    std::optional<std::string> checkSavedBoard(const Frame& now);
    // A match in play that can never go on: no ball to drop, no screen open, no timer
    // pending and nothing moving, for kStallSeconds; or one that can no longer fail, its
    // win flag set for as long with no win under way.
    std::optional<std::string> checkLiveness();
    Frame observe() const;

    Frame prev_;
    // The pieces of the previous frame by object id, rebuilt for each frame.
    std::unordered_map<uint64_t, const Piece*> before_;
    Counts counts_;
    double stillFor_ = 0;  // unscaled seconds the match has stood still
    double armedFor_ = 0;  // scaled seconds readyWin has held while the stage is in play
};

}  // namespace mf
