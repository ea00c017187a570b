// The match model on its own: what each operation allows from each phase, scoring, the
// level-up count, and the rules' names it shows.
#include "match/match_model.h"

#include <gtest/gtest.h>

#include "data/common_data.h"

namespace mf {
namespace {

// Checks the match model without booting the game: a test puts a model into a state, calls an
// operation and compares the answers with expected values. modelAt writes the phase, the win flag
// and the mission layer through restore, so a case can begin in a state without playing up to it.
// The level-up test works on the record in commonData instead, which outlives the test, so it
// installs a fresh record first and takes it away at the end.
matchModel modelAt(matchPhase phase, bool readyWin, int target = 7) {
    matchModel m;
    matchModel::values v;
    v.phase = phase;
    v.readyWin = readyWin;
    v.targetBallLayer = target;
    m.restore(v);
    return m;
}

TEST(MatchModel, FailAndWinHappenOnlyFromPlay) {
    struct Case {
        matchPhase phase;
        bool readyWin;
        bool fails;  // the dead line ends the stage
        bool wins;   // the mission layer starts the win
    };
    const Case cases[] = {
        {matchPhase::play, false, true, true},
        {matchPhase::play, true, false, true},  // waiting for its win: cannot fail
        {matchPhase::winning, false, false, false},
        {matchPhase::winning, true, false, false},
        {matchPhase::failing, false, false, false},
    };
    for (const Case& c : cases) {
        const int at = int(c.phase);
        matchModel failing = modelAt(c.phase, c.readyWin);
        EXPECT_EQ(failing.fail(), c.fails) << at << " " << c.readyWin;
        EXPECT_EQ(failing.phase(), c.fails ? matchPhase::failing : c.phase) << at;

        // A second model is needed: fail() may already have moved the first one to failing, and
        // from there win(7) is refused.
        matchModel winning = modelAt(c.phase, c.readyWin);
        // The mission layer is 7 here. A refused win(6) must also leave the phase alone, or the
        // win(7) that follows would give the wrong answer.
        EXPECT_FALSE(winning.win(6)) << "not the mission layer";
        EXPECT_EQ(winning.win(7), c.wins) << at << " " << c.readyWin;
        EXPECT_EQ(winning.phase(), c.wins ? matchPhase::winning : c.phase) << at;
    }
}

TEST(MatchModel, MergesScoreMatchAndStageAndTheMissionWaitsForItsWin) {
    matchModel m = modelAt(matchPhase::play, false, 9);
    EXPECT_FALSE(m.merge(4));
    EXPECT_FALSE(m.readyWin());
    // 4 is below the mission layer 9 and only scores; 9 reaches it and sets the win flag. The
    // points are the layers made: 4 + 9 = 13.
    EXPECT_TRUE(m.merge(9));
    EXPECT_TRUE(m.readyWin());
    EXPECT_EQ(m.score(), 13);
    EXPECT_EQ(m.levelScore(), 13);

    m.newStageScore();  // the next stage scores from nothing, the match goes on
    EXPECT_EQ(m.levelScore(), 0);
    EXPECT_EQ(m.score(), 13);
    m.backInPlay();
    EXPECT_FALSE(m.readyWin());
    m.restart();
    EXPECT_EQ(m.score(), 0);
    EXPECT_EQ(m.phase(), matchPhase::play);
}

TEST(MatchModel, TheRulesNamesShowThePhaseAsANumberAndTheModeAsAName) {
    const std::pair<matchPhase, int> phases[] = {
        {matchPhase::play, 0}, {matchPhase::winning, 1}, {matchPhase::failing, -1}};
    for (auto [phase, number] : phases) EXPECT_EQ(modelAt(phase, false).gameState(), number);
    matchModel m;
    EXPECT_EQ(m.modelName(), "normal");
    m.enter(matchMode::dragon);
    EXPECT_EQ(m.modelName(), "dragon");
    EXPECT_TRUE(m.dragonMode());
}

TEST(MatchModel, BaseAndMissionFollowTheSavedStageWithinTheLayers) {
    matchModel m;
    const std::tuple<int, int, int> cases[] = {
        // saved level, base layer, mission layer
        {1, 0, 6},
        {10, 7, 15},
        {40, 22, 30},  // both clamped to the layers there are
    };
    // Level 10 gives 10 - 3 = 7 and 10 + 5 = 15. Level 1 would give base -2 and stops at 0; level
    // 40 would give 37 and 45.
    for (auto [level, base, mission] : cases) {
        m.setBase(level);
        m.newStage(level);
        EXPECT_EQ(m.baseLayer(), base) << level;
        EXPECT_EQ(m.targetBallLayer(), mission) << level;
    }
}

TEST(MatchModel, TheDropThatReachesTheCountRaisesThePlayerLevel) {
    commonData::setRecord(gameData());
    // Two short of the count, so the first drop answers false and the second true. The count then
    // stays full until raisePlayerLevel sets it to 0.
    commonData::changeUnsaved().dropBallNums = matchModel::kDropsPerLevel - 2;
    EXPECT_FALSE(matchModel::drop());
    EXPECT_TRUE(matchModel::drop());
    EXPECT_EQ(commonData::record().dropBallNums, matchModel::kDropsPerLevel);
    const int level = commonData::record().playerLevel;
    matchModel::raisePlayerLevel();
    EXPECT_EQ(commonData::record().dropBallNums, 0);
    EXPECT_EQ(commonData::record().playerLevel, level + 1);
    EXPECT_TRUE(matchModel::levelUpDue(matchModel::kDropsPerLevel + 3))
        << "a count past the level, as a record may bring";
    commonData::setRecord(std::nullopt);
}

}  // namespace
}  // namespace mf
